/*
 * Keeps visited places as link texts in two parallel lists, entries and their anchors, where one
 * index must mean the same place in both. Entries run from oldest to newest; m_pos counts from 1,
 * with 0 for an empty history, so the current entry is at m_pos - 1. A place is normalised before
 * it is stored, and stepping only moves m_pos, from which the text to follow and the neighbouring
 * labels are read.
 */
#include "navigation/history.h"

#include "text/notebooktext.h"
#include "text/textutils.h"

using namespace TextUtils;

namespace {

constexpr QStringView LeadingBlanks = u"\t \u00A0";
constexpr QStringView EscapedColon = u"#3A";

} // namespace

QString History::NormalizeHistEntry(QStringView linkText)
{
    if (linkText.isEmpty())
        return {};
    const QString text = ReplaceText(linkText, QStringView(&NotebookText::VisibleHardSpace, 1),
                                     QStringView(&NotebookText::Nbsp, 1));
    const TLink link = LinkCodec::ParseLink(text);
    QString label = TrimLeftChars(link.Caption, LeadingBlanks);
    const QString anchor = TrimLeftChars(link.Anchor, LeadingBlanks);
    QString identifier;
    if (!anchor.isEmpty()) {
        identifier = TrimLeftChars(anchor, u"\u00A7\u00A0");
        // Keeps a place from being named twice: caption "Plan" with identifier "7" gives "Plan -
        // 7", while caption "7" stays "7".
        if (identifier != label)
            label = label.isEmpty() ? identifier : label + QStringLiteral(" - ") + identifier;
    }
    // A ":" of the label would end it early when the entry is followed or shown, a ","
    // ";" or "=" would cut the entry when it is read: the label is written as a caption.
    label = ReplaceText(link.Topic, u":", EscapedColon) + LinkCodec::EscapeCaption(label);
    if (anchor.isEmpty() || link.Target == identifier)
        return label + u':' + link.Target;
    return label + u':' + link.Target + u'#' + NotebookText::HeaderPrefix.toString()
        + identifier;
}

void History::AddToHist(TLink &current)
{
    if (!current.Target.isEmpty())
        return;
    const QString entry = NormalizeHistEntry(LinkCodec::BuildNodeText(current));
    const QString newest = m_entries.isEmpty() ? QString() : newestForm();
    current = LinkCodec::ParseLink(entry);
    if (entry != newest) {
        // The anchor alone decides whether a place was visited before; its older entry leaves both
        // lists, so the place moves to the newest end.
        const qsizetype visited = m_anchors.indexOf(current.Anchor);
        if (visited >= 0) {
            m_entries.removeAt(visited);
            m_anchors.removeAt(visited);
        }
        if (!current.Target.isEmpty() || !current.Anchor.isEmpty()) {
            m_entries.append(entry);
            m_anchors.append(current.Anchor);
        }
    }
    while (m_entries.size() > MaxEntries) {
        m_entries.removeFirst();
        m_anchors.removeFirst();
    }
    // Reached for a repeat of the newest entry too, so recording ends any stepping back.
    m_pos = int(m_entries.size());
}

// The history must not be empty here. The form is worked out again only when the newest entry's
// text has changed.
const QString &History::newestForm()
{
    if (m_entries.constLast() != m_newestSource) {
        m_newestSource = m_entries.constLast();
        m_newestForm = NormalizeHistEntry(m_newestSource);
    }
    return m_newestForm;
}

QString History::followText() const
{
    if (m_pos < 1 || m_pos > m_entries.size())
        return {};
    QString rest = m_entries[m_pos - 1];
    CutFirst(u":", rest);
    return u':' + rest;
}

bool History::stepBack()
{
    if (m_entries.size() <= 1 || m_pos <= 1)
        return false;
    --m_pos;
    return true;
}

bool History::stepForward()
{
    if (m_entries.size() <= 1 || m_pos == m_entries.size())
        return false;
    ++m_pos;
    return true;
}

QString History::priorLabel() const
{
    if (m_entries.size() < 2 || m_pos < 2)
        return {};
    // With three entries and m_pos 2, the current one is at index 1: this reads index 0, nextLabel
    // index 2.
    return labelOf(m_entries[m_pos - 2]);
}

QString History::nextLabel() const
{
    if (m_entries.size() <= 1 || m_pos >= m_entries.size())
        return {};
    return labelOf(m_entries[m_pos]);
}

void History::clear()
{
    m_entries.clear();
    m_anchors.clear();
    m_pos = 0;
}

QString History::labelOf(QStringView entry)
{
    const qsizetype colon = entry.indexOf(u':');
    const QStringView label = colon < 0 ? entry : entry.left(colon);
    // A topic in front is read apart: the caption's own escapes are read from its start.
    const qsizetype topic = label.startsWith(u'[') ? label.indexOf(u']') + 1 : 0;
    // Without a closing "]" the search gives -1 and topic becomes 0, so the whole label is read as
    // a caption.
    return LinkCodec::UnescapeCaption(label.first(topic))
           + LinkCodec::UnescapeCaption(label.sliced(topic));
}
