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
    return ItemDelimiters.contains(c);
}

QString asciiLower(QStringView text)
{
    QString lower = text.toString();
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

// The text of `prefix` after its first `c`, and `selected` without a leading `c`.
void dropThrough(QChar c, QString &prefix, QString &selected)
{
    const qsizetype at = prefix.indexOf(c);
    if (at >= 0)
        prefix.remove(0, at + 1);
    if (selected.startsWith(c))
        selected.remove(0, 1);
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
    const QString right = TrimRightChars(selected, WordEndTrim);
    const QString word = TrimLeftChars(right, WordStartTrim);
    return {right.size() - word.size(), word.size()};
}

QString TextAtCaret(QStringView line, qsizetype column, QStringView selected)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    const QStringView before = line.left(column);
    const QStringView after = line.mid(std::min(line.size(), column + selected.size()));
    QString s = selected.toString();

    QString prefix;
    if (before.endsWith(u". ")) {
        // A sentence ends before the selection: nothing of it belongs to the link.
    } else if (before.startsWith(u'[') && before.contains(u']')) {
        prefix = before.toString();
    } else if (!s.isEmpty() && isItemDelimiter(s.front())) {
        s = TrimLeftChars(s, ItemDelimiters);
    } else {
        qsizetype from = before.size();
        while (from > 0 && !isItemDelimiter(before[from - 1]))
            --from;
        prefix = before.mid(from).toString();
        if (!prefix.isEmpty()) {
            dropThrough(u' ', prefix, s);
            dropThrough(u':', prefix, s);
        }
    }

    QString tail;
    if (s.isEmpty() || !isItemDelimiter(s.back())) {
        qsizetype end = 0;
        while (end < after.size() && !isItemDelimiter(after[end]))
            ++end;
        tail = after.left(end).toString();
        const QString joined = prefix + s + tail;
        if (!joined.contains(u'[') && !joined.contains(u':')) {
            const qsizetype space = tail.indexOf(u' ');
            if (space >= 0)
                tail.truncate(space);
        }
    }

    QString result = prefix + s + tail;
    if (result == s) {
        s = TrimLeftChars(s, EndTrim);
        while (s.size() > 1 && EndTrim.contains(s.back()))
            s.chop(1);
        result = s;
    }
    return TrimLeftChars(TrimRightChars(result, EndTrim), EndTrim);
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
    QString word = selected.mid(plan.narrowed.start, plan.narrowed.length).toString();

    QString candidate = TextAtCaret(line, column + plan.narrowed.start, word);
    candidate = TrimLeftChars(candidate, CandidateStartTrim);

    // An identifier link: hard spaces, the identifier, two hard spaces, a title.
    if (candidate.startsWith(Nbsp)) {
        int spaces = 0;
        const QString rest = TrimLeftChars(candidate, QStringView(&Nbsp, 1), &spaces);
        const qsizetype pair = rest.indexOf(Nbsp2);
        if (pair >= 1 && !rest.contains(u":#")) {
            candidate = QStringLiteral(":#") + NotebookText::SectionSign + QString(spaces, Nbsp)
                + rest.left(pair);
        }
    }
    candidate = TrimLeftChars(candidate, QStringView(&Nbsp, 1));

    TLink link = LinkCodec::ParseLink(candidate);
    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        // No link part: the word itself is what may be followed.
        if (link.Caption.contains(u'-'))
            word = link.Caption;
        if (link.Caption.contains(u' ')) {
            QString after = link.Caption;
            CutFirst(u" ", after);
            word = TrimLeftChars(after, u" ");
        }
        candidate = word;
    }

    // Web addresses, file and program names written bare become targets.
    const QString bare = TrimLeftChars(TrimRightChars(candidate, u"\u201C"), u"\u201E");
    const QString extension = bare.size() >= 3 ? asciiLower(bare.right(3)) : QString();
    const bool webAddress = asciiLower(QStringView(candidate).left(7)) == u"http://"
                            || asciiLower(QStringView(candidate).left(4)) == u"www.";
    const bool fileName = extension == u"exe" || extension == u"bat" || extension == u"txt"
                          || LinkTargets::IsImageFile(bare) || bare.startsWith(u'#');
    if (webAddress || (link.Target.isEmpty() && fileName)) {
        // A name written with its ":" already in front keeps that one.
        candidate = bare.startsWith(u':') ? bare : u':' + bare;
    }

    link = LinkCodec::ParseLink(candidate);
    const QString anchor = TrimLeftChars(link.Anchor, AnchorLeaders);
    QString followed;
    if (anchor.isEmpty())
        followed = LinkCodec::BuildNodeText(link);
    else if (anchor.startsWith(NotebookText::SectionSign))
        followed = QStringLiteral(":#") + anchor;
    else
        followed = QStringLiteral(":#") + NotebookText::HeaderPrefix.toString() + anchor;
    followed.prepend(TrimRightChars(link.Caption, u"."));

    if (link.Target.isEmpty() && link.Anchor.isEmpty()) {
        plan.footnote = IsFootNote(word);
        if (!plan.footnote.isEmpty()) {
            plan.action = Plan::Action::Footnote;
            return plan;
        }
        followed = findName ? findName(word) : word;
        if (followed.isEmpty())
            followed = word;
    }

    const TLink last = LinkCodec::ParseLink(followed);
    if (last.Target.isEmpty() && last.Anchor.isEmpty())
        return plan;
    plan.action = Plan::Action::Follow;
    plan.link = followed;
    plan.record = last.Target.isEmpty();
    return plan;
}

} // namespace LinkAtCaret
