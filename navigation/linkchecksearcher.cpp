#include "navigation/linkchecksearcher.h"

#include "navigation/linkchecker.h"
#include "navigation/resultsindex.h"

#include <utility>

void LinkCheckSearcher::start(const QString &directory, ResultsModel &model)
{
    m_directory = directory;
    m_found = 0;
    m_broken = 0;
    m_notChecked.clear();
    m_folded.clear();
    m_checked.clear();
    m_linksKept = false;
    m_index.prepareLinks();

    // The kept links are read again where the text was edited; without them the
    // workers read the whole text while the tree's items are judged here.
    LinkChecker &checker = m_index.checker();
    const QString &text = m_index.text();
    const bool indexed = checker.Usable(m_index.hardSpaces(), text.size());
    if (indexed) {
        const auto lookup = [this](const QString &name) { return m_index.nameLookup(name); };
        checker.Refresh(text, m_index.hardSpaces(), lookup);
    } else if (!checker.Running()) {
        m_index.startChecker(m_directory);
    }

    QList<ResultRow> rows;
    const QList<ResultsIndex::TreeItem> &items = m_index.items();
    // Files are looked for anew: they may have come or gone since.
    for (const ResultsIndex::JudgedItem &judged : m_index.judgedItems()) {
        if (!judged.file) {
            rows.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                         LinkChecker::NoteMissingSection});
            continue;
        }
        const auto state = checkTarget(items[judged.node].link.Target);
        if (state == LinkScan::TargetState::Missing)
            rows.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                         LinkChecker::NoteMissingFile});
        else if (state == LinkScan::TargetState::NotChecked)
            m_notChecked.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                                 LinkChecker::NoteNotChecked});
    }
    m_broken += int(rows.size());
    m_found += int(rows.size());
    model.append(rows);
    if (indexed) {
        rows.clear();
        checker.Judge(m_index.addresses(), m_directory, rows, m_notChecked);
        m_broken += int(rows.size());
        m_found += int(rows.size());
        model.append(rows);
    }
}

bool LinkCheckSearcher::step(ResultsModel &model)
{
    LinkChecker &checker = m_index.checker();
    if (!checker.Running())
        return true; // the kept index was judged whole
    QList<ResultRow> rows;
    const bool done = checker.Take(rows, m_notChecked);
    m_broken += int(rows.size());
    m_found += int(rows.size());
    model.append(rows);
    if (done) {
        checker.Keep();
        m_linksKept = true;
    }
    return done;
}

void LinkCheckSearcher::finish(ResultsModel &model)
{
    if (m_notChecked.isEmpty())
        return;
    // Web and mail addresses are never fetched; they follow the broken links,
    // folded into one row the user opens when they are wanted.
    m_found += int(m_notChecked.size());
    m_folded = std::exchange(m_notChecked, {});
    model.append({{ResultRow::Kind::Folded, 0, m_folded.size(), -1, {}}});
}

QList<ResultRow> LinkCheckSearcher::takeFolded()
{
    return std::exchange(m_folded, {});
}

LinkScan::TargetState LinkCheckSearcher::checkTarget(const QString &target)
{
    // Each target is looked for once in a check.
    const auto known = m_checked.constFind(target);
    if (known != m_checked.constEnd())
        return *known;
    const LinkScan::TargetState state = LinkScan::CheckTarget(target, m_directory);
    m_checked.insert(target, state);
    return state;
}
