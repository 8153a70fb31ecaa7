/*
 * Hands out the built-in notebook from the Qt resources under ":/defaults/". The byte getters
 * return a resource unchanged, while readOnlyLines and expandedNodes go through resourceLines,
 * which decodes UTF-8 and splits at CR LF.
 */
#include "storage/defaultnotebook.h"

#include <QFile>

namespace {

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/defaults/") + name);
    // A resource that cannot be opened looks like an empty one; callers get no error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every line of a resource text ends with CR LF; the last break ends the last line.
QStringList resourceLines(const QString &name)
{
    QStringList lines = QString::fromUtf8(resource(name)).split(QStringLiteral("\r\n"));
    // "a\r\nb\r\n" splits into "a", "b" and ""; only that last piece goes, so blank lines inside
    // the text stay.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

namespace DefaultNotebook {

QByteArray text()
{
    return resource(QStringLiteral("Notepad.text"));
}

QByteArray tree()
{
    return resource(QStringLiteral("Notepad.tree"));
}

QByteArray icon()
{
    return resource(QStringLiteral("Notepad.bmp"));
}

QByteArray readMe()
{
    return resource(QStringLiteral("ReadMe.txt"));
}

QStringList readOnlyLines()
{
    return resourceLines(QStringLiteral("ReadOnly.text"));
}

QList<int> expandedNodes()
{
    QList<int> indexes;
    const QStringList lines = resourceLines(QStringLiteral("Notepad.expanded"));
    for (const QString &line : lines)
        indexes.append(line.toInt());
    return indexes;
}

} // namespace DefaultNotebook
