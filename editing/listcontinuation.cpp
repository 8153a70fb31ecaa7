#include "editing/listcontinuation.h"

#include <limits>

namespace ListContinuation {

namespace {

// Symbols a list marker is made of, besides blanks and digits.
constexpr QStringView MarkerSymbols =
    u"*-:._+=~()[]{}<>$#"
    u"\u00A4\u00A7\u2026\u00F7\u00A8\u00BB\u25A0\u25A1\u25AA\u25AB\u25AC\u25B2\u25BA\u25BC"
    u"\u25C4\u25CA\u25CB\u25CC\u25CF\u25D8\u25D9\u25E6\u263A\u263B\u263C\u2640\u2642\u2660"
    u"\u2663\u2665\u2666\u266A\u266B\u266F";

constexpr QStringView ClosingParenthesis = u") ";

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLowerLetter(QChar c)
{
    return c >= u'a' && c <= u'z';
}

// Characters a list's leading marker may be made of.
bool isListCharacter(QChar c)
{
    return c == u'\t' || c == u' ' || c == u'\u00A0' || isDigit(c) || MarkerSymbols.contains(c);
}

// Characters that indentation-only continuation turns into spaces.
bool isBlanked(QChar c)
{
    return isDigit(c) || isLowerLetter(c) || MarkerSymbols.contains(c);
}

} // namespace

QString Prefix(QStringView previous, Mode mode)
{
    if (mode == Mode::WholeLine)
        return previous.toString();

    qsizetype length = 0;
    while (length < previous.size() && isListCharacter(previous[length]))
        ++length;
    // A line with ") " in it continues up to there: "a) ", "iv) ", and prose in parentheses.
    if (const qsizetype at = previous.indexOf(ClosingParenthesis); at >= 0) {
        length = at + ClosingParenthesis.size();
        while (length < previous.size() && previous[length] == u' ')
            ++length;
    }
    QString prefix = previous.first(length).toString();
    if (mode == Mode::IndentOnly) {
        for (QChar &c : prefix) {
            if (isBlanked(c))
                c = u' ';
        }
    }
    return prefix;
}

QString CountOn(const QString &prefix)
{
    qsizetype numberEnd = prefix.size();
    while (numberEnd > 0 && !isDigit(prefix[numberEnd - 1]))
        --numberEnd;
    qsizetype numberStart = numberEnd;
    while (numberStart > 0 && isDigit(prefix[numberStart - 1]))
        --numberStart;

    QString head = prefix.first(numberStart);
    QString number = prefix.sliced(numberStart, numberEnd - numberStart);
    QString tail = prefix.sliced(numberEnd);

    if (!number.isEmpty()) {
        bool valid = false;
        const int value = number.toInt(&valid);
        // Counted in 64 bits: the largest 32-bit number goes on to the next, not negative.
        if (valid)
            number = QString::number(qint64(value) + 1);
    } else if (const qsizetype at = prefix.indexOf(ClosingParenthesis); at > 0) {
        QChar marker = prefix[at - 1];
        if (isLowerLetter(marker))
            marker = QChar(marker.unicode() + 1); // "z" goes on to "{"
        head = prefix.first(at - 1) + marker;
        tail = prefix.sliced(at);
    }

    if (head.size() + number.size() + tail.size() > prefix.size() && !tail.isEmpty()
        && tail.back() != u'\t') {
        tail.chop(1);
    }
    return head + number + tail;
}

NewLine Continue(QStringView previous, QStringView current, Mode mode)
{
    const QString continued = CountOn(Prefix(previous, mode));
    NewLine line;
    line.text = continued + current.toString();
    // Counting on the whole line leaves the caret before the text that followed it.
    line.caret = int(mode == Mode::WholeLine ? continued.size() : line.text.size());
    return line;
}

} // namespace ListContinuation
