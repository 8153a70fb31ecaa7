#include "navigation/linkatcaret.h"

#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"
#include "tree/linktargets.h"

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

bool isItemDelimiter(QChar c)
{
    return HoldsUnit(ItemDelimiters, c);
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
    while (end < line.size() && line[end] == u' ')
        ++end;
    return {start, end - start};
}

Stretch NarrowWord(QStringView selected)
{
    const QStringView right = TrimmedRight(selected, WordEndTrim);
    const QStringView word = TrimmedLeft(right, WordStartTrim);
    return {right.size() - word.size(), word.size()};
}

QString TextAtCaret(QStringView line, qsizetype column, QStringView selected)
{
    // The candidate is the prefix, the selection and the tail joined; each is a view
    // of the line until the one copy that is returned.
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
        qsizetype end = 0;
        while (end < after.size() && !isItemDelimiter(after[end]))
            ++end;
        tail = after.first(end);
        const auto holds = [&](QChar c) {
            return prefix.contains(c) || s.contains(c) || tail.contains(c);
        };
        if (!holds(u'[') && !holds(u':')) {
            const qsizetype space = tail.indexOf(u' ');
            if (space >= 0)
                tail.truncate(space);
        }
    }

    QString result;
    result.reserve(prefix.size() + s.size() + tail.size());
    result += prefix;
    result += s;
    result += tail;
    qsizetype end = result.size();
    while (end > 0 && HoldsUnit(EndTrim, result[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && HoldsUnit(EndTrim, result[start]))
        ++start;
    result.truncate(end);
    result.remove(0, start);
    return result;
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

    QString candidate = TextAtCaret(line, column + plan.narrowed.start, word);
    candidate.remove(0, candidate.size() - TrimmedLeft(candidate, CandidateStartTrim).size());

    // An identifier link: hard spaces, the identifier, two hard spaces, a title.
    if (candidate.startsWith(Nbsp)) {
        const QStringView rest = TrimmedLeft(candidate, QStringView(&Nbsp, 1));
        const qsizetype spaces = candidate.size() - rest.size();
        const qsizetype pair = rest.indexOf(Nbsp2);
        if (pair >= 1 && !rest.contains(u":#")) {
            candidate = QStringLiteral(":#") + NotebookText::SectionSign + QString(spaces, Nbsp)
                + rest.first(pair).toString();
        }
    }
    candidate.remove(0, candidate.size() - TrimmedLeft(candidate, QStringView(&Nbsp, 1)).size());

    TLink link = LinkCodec::ParseLink(candidate);
    QString parsed = candidate; // the text `link` was read from
    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        // No link part: the word itself is what may be followed.
        if (link.Caption.contains(u'-'))
            word = wordStorage = link.Caption;
        if (link.Caption.contains(u' ')) {
            const QStringView caption = link.Caption;
            const QStringView after = caption.sliced(caption.indexOf(u' ') + 1);
            word = wordStorage = TrimmedLeft(after, u" ").toString();
        }
        candidate = word.toString();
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
        candidate = bare.startsWith(u':') ? bare.toString() : u':' + bare.toString();
    }

    if (candidate != parsed)
        link = LinkCodec::ParseLink(candidate);

    QString followed;
    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        plan.footnote = IsFootNote(word);
        if (!plan.footnote.isEmpty()) {
            plan.action = Plan::Action::Footnote;
            return plan;
        }
        const QString name = word.toString();
        followed = findName ? findName(name) : name;
        if (followed.isEmpty())
            followed = name;
    } else {
        const QStringView anchor = TrimmedLeft(link.Anchor, AnchorLeaders);
        const QStringView caption = TrimmedRight(link.Caption, u".");
        if (anchor.isEmpty()) {
            followed = LinkCodec::BuildNodeText(link);
            followed.prepend(caption);
        } else {
            const QStringView sign = anchor.startsWith(NotebookText::SectionSign)
                                         ? QStringView()
                                         : NotebookText::HeaderPrefix;
            followed.reserve(caption.size() + 2 + sign.size() + anchor.size());
            followed += caption;
            followed += QLatin1String(":#");
            followed += sign;
            followed += anchor;
        }
    }

    plan.decoded = LinkCodec::ParseLink(followed);
    if (plan.decoded.Target.isEmpty() && plan.decoded.Anchor.isEmpty())
        return plan;
    plan.action = Plan::Action::Follow;
    plan.link = followed;
    plan.record = plan.decoded.Target.isEmpty();
    return plan;
}

} // namespace LinkAtCaret
