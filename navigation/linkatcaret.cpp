#include "navigation/linkatcaret.h"

#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"
#include "tree/linktargets.h"

#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>

using namespace TextUtils;
using NotebookText::Nbsp;

namespace LinkAtCaret {

namespace {

constexpr QStringView AnchorLeaders = u".\u00A0\u2026";
constexpr QStringView Nbsp2 = u"\u00A0\u00A0";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The units of ItemDelimiters, as a switch: they are tested for every unit of a candidate's
// tail, which may run to the end of a long line.
constexpr bool isItemDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u';':
    case u',':
    case u'=':
    case u'\u201E':
    case u'\u201C':
        return true;
    default:
        return false;
    }
}
static_assert(
    [] {
        for (qsizetype i = 0; i < ItemDelimiters.size(); ++i) {
            if (!isItemDelimiter(ItemDelimiters[i]))
                return false;
        }
        return ItemDelimiters.size() == 5; // as many as the switch has cases
    }(),
    "isItemDelimiter tells the units of ItemDelimiters");

// Whether `text` holds a "[" or a ":", which keep a candidate's tail whole.
bool holdsBracketOrColon(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'[' || c == u':'; });
}

// Room for a text put together from pieces of a line; most fit without the heap.
using Buffer = QVarLengthArray<QChar, 256>;

QStringView viewOf(const Buffer &buffer)
{
    return QStringView(buffer.data(), buffer.size());
}

// The pieces joined: a view of the text they come from when each follows the one before
// it there, else their copy in `buffer`.
QStringView joined(std::initializer_list<QStringView> pieces, Buffer &buffer)
{
    const QChar *begin = nullptr;
    const QChar *end = nullptr;
    bool together = true;
    for (const QStringView piece : pieces) {
        if (piece.isEmpty())
            continue;
        if (!begin)
            begin = piece.data();
        else if (piece.data() != end)
            together = false;
        end = piece.data() + piece.size();
    }
    if (together)
        return begin ? QStringView(begin, end) : QStringView();
    buffer.clear();
    for (const QStringView piece : pieces)
        buffer.append(piece.data(), piece.size());
    return viewOf(buffer);
}

bool equalsAsciiLower(QStringView text, QStringView lower)
{
    return text.size() == lower.size() && StartsWithAsciiLower(text, lower);
}

// The text of `prefix` after its first `c`, and `selected` without a leading `c`.
void dropThrough(QChar c, QStringView &prefix, QStringView &selected)
{
    const qsizetype at = prefix.indexOf(c);
    if (at >= 0)
        prefix = prefix.sliced(at + 1);
    if (selected.startsWith(c))
        selected = selected.sliced(1);
}

} // namespace

namespace {

// Whether `text` holds a letter or a digit: a part of a stretch that holds none is no
// word of its own.
bool holdsWord(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The end of the run of hard spaces that starts at `at`.
qsizetype hardSpacesEnd(QStringView line, qsizetype at, qsizetype end)
{
    while (at < end && line[at] == Nbsp)
        ++at;
    return at;
}

} // namespace

Stretch WordAt(QStringView line, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype inside = -1;
    if (column < line.size() && !isBlank(line[column]))
        inside = column;
    else if (column > 0 && !isBlank(line[column - 1]))
        inside = column - 1;
    if (inside < 0)
        return {column, 0};
    qsizetype start = inside;
    while (start > 0 && !isBlank(line[start - 1]))
        --start;
    qsizetype end = inside + 1;
    while (end < line.size() && !isBlank(line[end]))
        ++end;

    // Two or more hard spaces after a letter or digit and before a word part the two
    // ("Kalkulačka", hard spaces, "calc.exe"); one hard space joins the words of a name.
    // Hard spaces at the start or after a mark belong to the word after them: the hard
    // spaces before an identifier, "#" + 2 hard spaces + a name, "§" + 3 hard spaces +
    // an identifier, a footnote's "a)" + 2 hard spaces + its text.
    qsizetype wordStart = start;
    qsizetype at = start;
    while (at < end) {
        if (line[at] != Nbsp || at + 1 >= end || line[at + 1] != Nbsp) {
            ++at;
            continue;
        }
        const qsizetype after = hardSpacesEnd(line, at, end);
        if (at == start || !line[at - 1].isLetterOrNumber()
            || !holdsWord(line.sliced(after, end - after))) {
            at = after;
            continue;
        }
        // A parting run: the column lies in the word before it, on it, or after it.
        if (inside < at)
            return {wordStart, at - wordStart};
        if (inside < after)
            return column == at ? Stretch{wordStart, at - wordStart} : Stretch{column, 0};
        wordStart = after;
        at = after;
    }
    // The last word of the stretch takes the ordinary spaces after it.
    while (end < line.size() && line[end] == u' ')
        ++end;
    return {wordStart, end - wordStart};
}

Stretch NarrowWord(QStringView selected)
{
    const QStringView right = TrimmedRight(selected, WordEndTrim);
    const QStringView word = TrimmedLeft(right, WordStartTrim);
    return {right.size() - word.size(), word.size()};
}

namespace {

// The candidate TextAtCaret returns, as a view of the line and the selection or of `buffer`.
QStringView candidateAt(QStringView line, qsizetype column, QStringView selected, Buffer &buffer)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    const QStringView before = line.left(column);
    const QStringView after = line.mid(std::min(line.size(), column + selected.size()));
    QStringView s = selected;

    QStringView prefix;
    if (before.endsWith(u". ")) {
        // A sentence ends before the selection: nothing of it belongs to the link.
    } else if (before.startsWith(u'[') && before.contains(u']')) {
        prefix = before;
    } else if (!s.isEmpty() && isItemDelimiter(s.front())) {
        s = TrimmedLeft(s, ItemDelimiters);
    } else {
        qsizetype from = before.size();
        while (from > 0 && !isItemDelimiter(before[from - 1]))
            --from;
        prefix = before.sliced(from);
        if (!prefix.isEmpty()) {
            dropThrough(u' ', prefix, s);
            dropThrough(u':', prefix, s);
        }
    }

    QStringView tail;
    if (s.isEmpty() || !isItemDelimiter(s.back())) {
        // The tail runs to the next item delimiter; whether it holds a "[" or a ":" is
        // told on the way.
        qsizetype end =
            IndexOfAnyUnit(after, 0, u';', u',', u'=', u'\u201E', u'\u201C', u'[', u':');
        const bool tailHolds = end < after.size() && !isItemDelimiter(after[end]);
        if (tailHolds)
            end = IndexOfAnyUnit(after, end, u';', u',', u'=', u'\u201E', u'\u201C');
        tail = after.first(end);
        if (!tailHolds && !holdsBracketOrColon(prefix) && !holdsBracketOrColon(s)) {
            const qsizetype space = tail.indexOf(u' ');
            if (space >= 0)
                tail.truncate(space);
        }
    }

    const QStringView result = joined({prefix, s, tail}, buffer);
    qsizetype end = result.size();
    while (end > 0 && HoldsUnit(EndTrim, result[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && HoldsUnit(EndTrim, result[start]))
        ++start;
    return result.sliced(start, end - start);
}

} // namespace

QString TextAtCaret(QStringView line, qsizetype column, QStringView selected)
{
    Buffer buffer;
    return candidateAt(line, column, selected, buffer).toString();
}

QString IsFootNote(QStringView word)
{
    qsizetype start = word.size();
    while (start > 0 && !NotebookText::PlainForMark(word[start - 1]).isNull())
        --start;
    if (start == word.size())
        return {};
    QString plain;
    for (const QChar mark : word.mid(start))
        plain += NotebookText::PlainForMark(mark);
    return NotebookText::FootnoteLineStart(plain);
}

Plan PlanAtCaret(QStringView line, qsizetype column, QStringView selected,
                 const NameLookup &findName)
{
    Plan plan;
    plan.narrowed = NarrowWord(selected);
    QStringView word = selected.sliced(plan.narrowed.start, plan.narrowed.length);
    QString wordStorage; // the word when it is no longer a part of the selection

    // The candidate and the texts made of it are views of the line or of these.
    Buffer joinedStorage;
    Buffer identifierStorage;
    Buffer namedStorage;
    QStringView candidate = LinkCodec::TrimmedNameStart(
        candidateAt(line, column + plan.narrowed.start, word, joinedStorage), CandidateStartTrim);

    // An identifier link: hard spaces, the identifier, two hard spaces, a title.
    if (candidate.startsWith(Nbsp)) {
        const QStringView rest = TrimmedLeft(candidate, QStringView(&Nbsp, 1));
        const qsizetype spaces = candidate.size() - rest.size();
        const qsizetype pair = rest.indexOf(Nbsp2);
        if (pair >= 1 && !rest.contains(u":#")) {
            identifierStorage.append(QStringView(u":#").data(), 2);
            identifierStorage.append(NotebookText::SectionSign);
            identifierStorage.insert(identifierStorage.end(), spaces, Nbsp);
            identifierStorage.append(rest.data(), pair);
            candidate = viewOf(identifierStorage);
        }
    }
    candidate = TrimmedLeft(candidate, QStringView(&Nbsp, 1));

    TLink link = LinkCodec::ParseLink(candidate);
    const QStringView parsed = candidate; // the text `link` was read from
    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        // No link part: the word itself is what may be followed.
        if (link.Caption.contains(u'-'))
            word = wordStorage = link.Caption;
        if (link.Caption.contains(u' ')) {
            const QStringView caption = link.Caption;
            const QStringView after = caption.sliced(caption.indexOf(u' ') + 1);
            word = wordStorage = TrimmedLeft(after, u" ").toString();
        }
        candidate = word;
    }

    // Web addresses, file and program names written bare become targets.
    const QStringView bare =
        TrimmedLeft(TrimmedRight(candidate, u"\u201C"), u"\u201E");
    const QStringView extension = bare.size() >= 3 ? bare.last(3) : QStringView();
    const bool webAddress = StartsWithAsciiLower(candidate, u"http://")
                            || StartsWithAsciiLower(candidate, u"www.");
    const bool fileName = equalsAsciiLower(extension, u"exe")
                          || equalsAsciiLower(extension, u"bat")
                          || equalsAsciiLower(extension, u"txt") || LinkTargets::IsImageFile(bare)
                          || bare.startsWith(u'#');
    if (webAddress || (link.Target.isEmpty() && fileName)) {
        // A name written with its ":" already in front keeps that one.
        if (bare.startsWith(u':')) {
            candidate = bare;
        } else {
            namedStorage.append(u':');
            namedStorage.append(bare.data(), bare.size());
            candidate = viewOf(namedStorage);
        }
    }

    if (candidate != parsed)
        link = LinkCodec::ParseLink(candidate);

    QString followed;
    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        plan.footnote = IsFootNote(word);
        if (!plan.footnote.isEmpty()) {
            plan.action = Plan::Action::Footnote;
            plan.decoded = LinkCodec::ParseLink(QStringView()); // nothing to follow
            return plan;
        }
        const QString name = word.toString();
        followed = findName ? findName(name) : name;
        if (followed.isEmpty())
            followed = name;
        plan.decoded = LinkCodec::ParseLink(followed);
    } else {
        const QStringView anchor = TrimmedLeft(link.Anchor, AnchorLeaders);
        const QStringView caption = TrimmedRight(link.Caption, u".");
        if (anchor.isEmpty()) {
            followed = LinkCodec::BuildNodeText(link);
            followed.prepend(caption);
            plan.decoded = LinkCodec::ParseLink(followed);
        } else {
            const QStringView sign = anchor.startsWith(NotebookText::SectionSign)
                                         ? QStringView()
                                         : NotebookText::HeaderPrefix;
            followed = QString(caption.size() + 2 + sign.size() + anchor.size(),
                               Qt::Uninitialized);
            QChar *out = followed.data();
            for (const QStringView piece : {caption, QStringView(u":#"), sign, anchor})
                out = std::copy(piece.begin(), piece.end(), out);
            const QStringView address = QStringView(followed).sliced(caption.size() + 2);
            plan.decoded = LinkCodec::ParseAddressLink(QStringView(followed).first(caption.size()),
                                                      address);
        }
    }

    if (plan.decoded.Target.isEmpty() && plan.decoded.Anchor.isEmpty())
        return plan;
    plan.action = Plan::Action::Follow;
    plan.link = followed;
    plan.record = plan.decoded.Target.isEmpty();
    return plan;
}

} // namespace LinkAtCaret
