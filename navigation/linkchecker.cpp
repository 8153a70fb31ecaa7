#include "navigation/linkchecker.h"

#include <QRunnable>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

constexpr qsizetype CheckChunk = qsizetype(1) << 16;
// Kept links with more than this to read again (a whole text replaced, an undo to its
// end) are read whole, which goes faster on the workers.
constexpr qsizetype MaxReadAgain = qsizetype(1) << 20;

} // namespace

const QString LinkChecker::NoteMissingSection = QString::fromUtf16(u"sekcia neexistuje");
const QString LinkChecker::NoteMissingFile = QString::fromUtf16(u"súbor neexistuje");
const QString LinkChecker::NoteNotChecked = QString::fromUtf16(u"neoverené");

// What the workers of one link check share with the list: their rows in text order
// (the first part of the text, then the second), handed over as they are found.
struct LinkChecker::LinkCheck
{
    struct Part
    {
        std::mutex mutex;
        QList<ResultRow> broken;     // found and not yet listed
        QList<ResultRow> notChecked; // web and mail targets, listed after the broken
        bool done = false;
        LinkIndex links; // the links read, for the list's index once the check is whole
    };
    std::array<Part, 2> parts;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

namespace {

// Judges the links of `index` from the `first` on, adding the broken ones to `broken`
// and web and mail targets to `notChecked`, in text order. A section address is judged
// once and its verdict kept with the index; a file or program is looked for once a
// check (`states`, by text: -1 until looked for).
void judgeLinks(LinkIndex &index, size_t first, const LinkScan::AddressResolver &addresses,
                std::vector<qint8> &states, const QString &directory, QList<ResultRow> &broken,
                QList<ResultRow> &notChecked)
{
    const std::vector<LinkIndex::Link> &links = index.Links();
    for (size_t i = first; i < links.size(); ++i) {
        const LinkIndex::Link &link = links[i];
        if (link.kind == LinkIndex::Kind::Target) {
            if (states.size() <= size_t(link.text))
                states.resize(size_t(index.TextCount()), -1);
            qint8 &state = states[size_t(link.text)];
            if (state < 0)
                state = qint8(LinkScan::CheckTarget(index.Text(link.text), directory));
            if (LinkScan::TargetState(state) == LinkScan::TargetState::Missing)
                broken.append({ResultRow::Kind::Text, link.position, link.length, -1,
                               LinkChecker::NoteMissingFile});
            else if (LinkScan::TargetState(state) == LinkScan::TargetState::NotChecked)
                notChecked.append({ResultRow::Kind::Text, link.position, link.length, -1,
                                   LinkChecker::NoteNotChecked});
            continue;
        }
        qint32 section = index.Verdict(link.text);
        if (section == LinkIndex::Unjudged) {
            section = qint32(LinkScan::SectionOf({0, 0, {}, {}, index.Text(link.text)},
                                                 addresses, {}));
            index.SetVerdict(link.text, section);
        }
        if (section == LinkScan::NoSection)
            broken.append({ResultRow::Kind::Text, link.position, link.length, -1,
                           LinkChecker::NoteMissingSection});
    }
}

// One worker of a link check: reads the links of the lines that start in [from, until)
// of a read-only copy of the notebook text into its part's index and judges them as
// broken, not checked or sound. It lets the text go before it says it is done, so an
// edit after that copies nothing.
void checkPart(LinkChecker::LinkCheck &check, int index, QString &text, qsizetype from,
               qsizetype until, bool hardSpaces, const LinkScan::AddressResolver &addresses,
               const LinkAtCaret::NameLookup &lookup, const QString &directory)
{
    LinkChecker::LinkCheck::Part &part = check.parts[size_t(index)];
    std::vector<qint8> states;
    for (qsizetype at = from; at < until && !check.cancelled;) {
        QList<ResultRow> broken;
        QList<ResultRow> notChecked;
        const size_t first = part.links.Links().size();
        at = part.links.Read(text, at, std::min(until, at + CheckChunk), hardSpaces, lookup);
        judgeLinks(part.links, first, addresses, states, directory, broken, notChecked);
        const std::lock_guard lock(part.mutex);
        part.broken.append(broken);
        part.notChecked.append(notChecked);
    }
    text = QString();
    {
        const std::lock_guard lock(part.mutex);
        part.done = true;
    }
    const std::lock_guard lock(check.mutex);
    --check.running;
    check.idle.notify_all();
}

} // namespace

LinkChecker::LinkChecker()
{
    m_workers.setMaxThreadCount(int(std::tuple_size_v<decltype(LinkCheck::parts)>));
}

LinkChecker::~LinkChecker()
{
    Stop();
}

void LinkChecker::Start(const QString &text, bool hardSpaces,
                        const LinkScan::AddressResolver &addresses,
                        const LinkAtCaret::NameLookup &findName, const QString &directory)
{
    m_kept = false;
    m_index = LinkIndex();
    m_hardSpaces = hardSpaces;
    m_length = text.size();
    // Two workers, each over one half of the text (split at a line start), over the
    // same read-only copy; the list takes their rows in text order.
    m_check = std::make_shared<LinkCheck>();
    const qsizetype newline = text.indexOf(u'\n', text.size() / 2);
    const qsizetype split = newline < 0 ? text.size() : newline + 1;
    const std::array<std::pair<qsizetype, qsizetype>, 2> halves = {
        std::pair{qsizetype(0), split}, std::pair{split, text.size()}};
    m_check->running = int(halves.size());
    for (int i = 0; i < int(halves.size()); ++i) {
        m_workers.start(QRunnable::create(
            [check = m_check, i, text = text, range = halves[size_t(i)], hardSpaces,
             addresses = addresses, lookup = findName, directory = directory]() mutable {
                checkPart(*check, i, text, range.first, range.second, hardSpaces, addresses,
                          lookup, directory);
            }));
    }
}

bool LinkChecker::Take(QList<ResultRow> &broken, QList<ResultRow> &notChecked)
{
    // The second half's rows wait until the first half is done.
    for (LinkCheck::Part &part : m_check->parts) {
        const std::lock_guard lock(part.mutex);
        broken.append(part.broken);
        part.broken.clear();
        notChecked.append(part.notChecked);
        part.notChecked.clear();
        if (!part.done)
            return false;
    }
    return true;
}

bool LinkChecker::Done() const
{
    for (LinkCheck::Part &part : m_check->parts) {
        const std::lock_guard lock(part.mutex);
        if (!part.done)
            return false;
    }
    return true;
}

void LinkChecker::Stop()
{
    if (!m_check)
        return;
    // The workers look at the flag between short stretches of lines.
    m_check->cancelled = true;
    std::unique_lock lock(m_check->mutex);
    m_check->idle.wait(lock, [this] { return m_check->running == 0; });
    lock.unlock();
    m_check.reset();
}

void LinkChecker::Keep()
{
    // Both halves were read whole from the text as it is: the index of its links.
    m_index = std::move(m_check->parts[0].links);
    m_index.Append(m_check->parts[1].links);
    m_kept = true;
    m_check.reset();
}

void LinkChecker::Edit(qsizetype position, qsizetype removed, qsizetype added)
{
    if (!m_kept)
        return;
    m_index.Edit(position, removed, added);
    m_length += added - removed;
}

void LinkChecker::FollowNames(const std::function<bool(const QString &name)> &leadsAlike)
{
    if (!m_kept)
        return;
    const QSet<QString> &asked = m_index.NamesAsked();
    m_kept = std::all_of(asked.begin(), asked.end(), leadsAlike);
    if (!m_kept)
        m_index = LinkIndex();
}

bool LinkChecker::LinksKept() const
{
    return m_kept && m_index.StaleSize() <= MaxReadAgain;
}

bool LinkChecker::Usable(bool hardSpaces, qsizetype length) const
{
    return m_kept && m_hardSpaces == hardSpaces && m_length == length
           && m_index.StaleSize() <= MaxReadAgain;
}

void LinkChecker::Refresh(const QString &text, bool hardSpaces,
                          const LinkAtCaret::NameLookup &findName)
{
    m_index.Refresh(text, hardSpaces, findName);
}

void LinkChecker::Judge(const LinkScan::AddressResolver &addresses, const QString &directory,
                        QList<ResultRow> &broken, QList<ResultRow> &notChecked)
{
    std::vector<qint8> states;
    judgeLinks(m_index, 0, addresses, states, directory, broken, notChecked);
}
