/*
 * Builds a small notebook from constants, anew on each call and with no state kept. The text and
 * the tree have to agree: the addresses in tree() repeat the header prefix and the numbers 0 and 1
 * that text() gives its two sections, so a renumbered section needs both changed.
 */
#include "app/fallbacknotebook.h"

#include "text/notebooktext.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace FallbackNotebook {

namespace {
QString header(const QString &rest)
{
    return NotebookText::HeaderPrefix.toString() + rest;
}
} // namespace

QByteArray text()
{
    const QStringList lines = {
        QString(),
        header(QStringLiteral("0            Stručne o programe")),
        NotebookText::RuleLine(),
        QStringLiteral("Tarn - Notepad je hypertextový poznámkový blok."),
        QString(),
        NotebookText::RuleLine(),
        QString(), QString(), QString(), QString(), QString(),
        header(QStringLiteral("1            O b s a h")),
        NotebookText::RuleLine(),
        QStringLiteral("  O programe.......................................:#0"),
        QString(),
        NotebookText::RuleLine(),
    };
    // join() puts breaks between the lines only, so the last line gets its own here.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray tree()
{
    const QString address = QStringLiteral(":#") + NotebookText::HeaderPrefix.toString();
    // The caption's hard space is joined in by name, as it could not be told from an ordinary
    // space in the literal.
    const QString nodes = QStringLiteral("O") + NotebookText::Nbsp
                          + QStringLiteral("programe|iEmpty|tDefault") + address
                          + QStringLiteral("0:>\r\n\tObsah") + address + QStringLiteral("1\r\n");
    return nodes.toUtf8();
}

QByteArray icon()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    {
        // The enclosing block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRoundedRect(QRectF(8, 4, 32, 40), 3, 3);
        // Draws four lines, at y = 14, 20, 26 and 32.
        for (int y = 14; y <= 34; y += 6)
            painter.drawLine(14, y, 34, y);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray readMe()
{
    return QByteArrayLiteral("Tarn - Notepad: a hypertext notebook.\r\n");
}

QStringList readOnlyLines()
{
    // Starts with three empty strings; the eight appended below make eleven lines in all.
    QStringList lines(3);
    lines << header(QStringLiteral("Version")) << QString()
          << QStringLiteral("  Tarn - Notepad") << QString()
          << header(QStringLiteral("License Licencia")) << QString()
          << QStringLiteral("  Program je voľne šíriteľný.") << QString();
    return lines;
}

QList<int> expandedNodes()
{
    // Index 0 is the first node that tree() writes.
    return {0};
}

} // namespace FallbackNotebook
