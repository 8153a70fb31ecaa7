/*
 * Splits, trims and replaces UTF-16 text, stepping by whole code points wherever membership in a
 * set is tested. Small helpers measure the code point after or before an offset, and InSet decides
 * whether it is trimmed or replaced. The substring searches and the trimming of spaces compare
 * units directly. CutFirst alone changes its input, shortening the caller's string.
 */
#include "text/textutils.h"


namespace TextUtils {

namespace {

// Length in UTF-16 units of the code point that starts at `at`.
qsizetype codePointSize(QStringView text, qsizetype at)
{
    // An unpaired surrogate counts as one unit, so loops that step by this size still advance.
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return 2;
    return 1;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    if (codePointSize(text, at) == 2)
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

// Length in UTF-16 units of the code point that ends just before `end`.
qsizetype lastCodePointSize(QStringView text, qsizetype end)
{
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate())
        return 2;
    return 1;
}

char32_t codePointBefore(QStringView text, qsizetype end)
{
    if (lastCodePointSize(text, end) == 2)
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    return text[end - 1].unicode();
}

} // namespace

bool InSet(char32_t c, QStringView set)
{
    for (qsizetype i = 0; i < set.size(); i += codePointSize(set, i)) {
        if (codePointAt(set, i) == c)
            return true;
    }
    return false;
}

QString CutFirst(QStringView delimiter, QString &text)
{
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
    if (at < 0) {
        QString head;
        head.swap(text);
        return head;
    }
    // The head is copied out before the removal shifts the text: a;b;c cut at the semicolon
    // returns a and leaves b;c.
    QString head = text.left(at);
    text.remove(0, at + delimiter.size());
    return head;
}

QString TrimLeftChars(QStringView text, QStringView set, int *removed)
{
    // The two counters differ on surrogate pairs: a removed pair adds 1 to `count` and 2 to `at`.
    int count = 0;
    qsizetype at = 0;
    while (at < text.size() && InSet(codePointAt(text, at), set)) {
        at += codePointSize(text, at);
        ++count;
    }
    if (removed)
        *removed = count;
    return text.mid(at).toString();
}

QString TrimRightChars(QStringView text, QStringView set)
{
    qsizetype end = text.size();
    while (end > 0 && InSet(codePointBefore(text, end), set))
        end -= lastCodePointSize(text, end);
    return text.left(end).toString();
}

QString TrimTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end).toString();
}

QString ReplaceText(QStringView text, QStringView search, QStringView replacement)
{
    // An empty search would be found at `from` again and again without moving it, and the loop
    // below would not end.
    if (search.isEmpty())
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search); at >= 0; at = text.indexOf(search, from)) {
        result += text.mid(from, at - from);
        result += replacement;
        // Going on behind the match keeps matches from overlapping: aaa with aa replaced by b
        // becomes ba.
        from = at + search.size();
    }
    result += text.mid(from);
    return result;
}

QString ReplaceEachChar(QStringView text, QStringView set, QStringView replacement)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype size = codePointSize(text, at);
        // Each member is replaced on its own, so two in a row give two replacements; an empty
        // replacement deletes them.
        if (InSet(codePointAt(text, at), set))
            result += replacement;
        else
            result += text.mid(at, size);
        at += size;
    }
    return result;
}

} // namespace TextUtils
