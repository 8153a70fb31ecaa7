/*
 * Ranks sections and fragment addresses for typed letters by plain comparisons on text folded
 * beforehand. The constructor folds both lists and merges them by text position. Rank folds the
 * query the same way and walks the merged list once, so each group keeps text order without
 * sorting.
 */
#include "navigation/quickjump.h"

#include "text/textsearch.h"
#include "text/notebooktext.h"

#include <algorithm>

namespace {

QString comparable(QStringView text)
{
    QString upper = TextSearch::UpperCase(text);
    upper.replace(NotebookText::Nbsp, u' ');
    return upper;
}

// True when `needle` starts a word of `text`: at its start or after a character that
// is neither a letter nor a digit.
bool startsAWord(const QString &text, const QString &needle)
{
    // Later hits count too: in "PART ART" the needle "ART" is first found at 1, after a letter,
    // then at 5, after a blank.
    for (qsizetype at = TextSearch::IndexOfUpper(text, needle, 0); at >= 0;
         at = TextSearch::IndexOfUpper(text, needle, at + 1)) {
        if (at == 0 || !text[at - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

QuickJump::QuickJump(const QList<LinkScan::Section> &sections,
                     const QList<LinkScan::Section> &fragments)
    : m_sections(sections.size())
{
    m_entries.reserve(sections.size() + fragments.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        m_entries.append({comparable(sections[i].identifier), comparable(sections[i].title),
                          sections[i].position, i});
    }
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        // Fragments are numbered after the sections: with 10 sections, fragment 2 gets index 12.
        m_entries.append({comparable(fragments[i].identifier), comparable(fragments[i].title),
                          fragments[i].position, sections.size() + i});
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Prepared &a, const Prepared &b) { return a.position < b.position; });
}

QList<qsizetype> QuickJump::Rank(QStringView query) const
{
    const QString needle = comparable(query).trimmed();
    QList<qsizetype> ranked;
    // A query of blanks is empty once trimmed. Without this branch every identifier would start
    // with it, and fragments would be listed too.
    if (needle.isEmpty()) {
        ranked.reserve(m_sections);
        for (qsizetype i = 0; i < m_sections; ++i)
            ranked.append(i);
        return ranked;
    }
    QList<qsizetype> byTitleWord;
    QList<qsizetype> anywhere;
    for (const Prepared &entry : m_entries) {
        // The first test that holds decides, so an entry is listed once, in its best group.
        if (entry.identifier.startsWith(needle))
            ranked.append(entry.index);
        else if (startsAWord(entry.title, needle))
            byTitleWord.append(entry.index);
        else if (entry.identifier.contains(needle) || entry.title.contains(needle))
            anywhere.append(entry.index);
    }
    ranked.append(byTitleWord);
    ranked.append(anywhere);
    return ranked;
}
