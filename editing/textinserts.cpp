#include "editing/textinserts.h"

namespace TextInserts {

namespace {

constexpr int LetterCount = 25; // a to z without q
constexpr int QPosition = 'Q' - 'A';

// `format` without its time-zone fields ("t", "tt"...) and the blanks around them;
// quoted text is kept as it is.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (result.endsWith(u' '))
                result.chop(1);
            continue;
        }
        result.append(c);
    }
    return result.trimmed();
}

} // namespace

QChar SuperscriptForKey(int key, bool keypad)
{
    if (keypad) {
        if (key >= Qt::Key_1 && key <= Qt::Key_3)
            return Superscripts[LetterCount + (key - Qt::Key_1)];
        return {};
    }
    if (key < Qt::Key_A || key > Qt::Key_Z || key - Qt::Key_A == QPosition)
        return {};
    const int letter = key - Qt::Key_A;
    return Superscripts[letter < QPosition ? letter : letter - 1];
}

QString DateTimeText(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    const QString timeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    return date + u' ' + locale.toString(when.time(), timeFormat);
}

} // namespace TextInserts
