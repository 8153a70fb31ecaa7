#include "app/fallbacknotebook.h"

#include "text/notebooktext.h"

#include <QPainter>

namespace FallbackNotebook {

namespace {
QString header(const QString &rest)
{
    return NotebookText::HeaderPrefix.toString() + rest;
}
QString rule()
{
    return QString(42, QChar(0x00AF));
}
} // namespace

QString text()
{
    const QStringList lines = {
        QString(),
        header(QStringLiteral("0            Stručne o programe")),
        rule(),
        QStringLiteral("Tarn - Notepad je hypertextový poznámkový blok."),
        QString(),
        rule(),
        QString(), QString(), QString(), QString(), QString(),
        header(QStringLiteral("1            O b s a h")),
        rule(),
        QStringLiteral("  O programe.......................................:#0"),
        QString(),
        rule(),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QList<TreeFile::Node> tree()
{
    const QString address = QStringLiteral(":#") + NotebookText::HeaderPrefix.toString();
    return {
        {0, QStringLiteral("O") + NotebookText::Nbsp + QStringLiteral("programe|iEmpty|tDefault")
                + address + QStringLiteral("0:>")},
        {1, QStringLiteral("Obsah") + address + QStringLiteral("1")},
    };
}

QImage icon()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRoundedRect(QRectF(8, 4, 32, 40), 3, 3);
    for (int y = 14; y <= 34; y += 6)
        painter.drawLine(14, y, 34, y);
    return image;
}

QStringList readOnlyLines()
{
    QStringList lines(3);
    lines << header(QStringLiteral("Version")) << QString()
          << QStringLiteral("  Tarn - Notepad") << QString()
          << header(QStringLiteral("License Licencia")) << QString()
          << QStringLiteral("  Program je voľne šíriteľný.") << QString();
    return lines;
}

} // namespace FallbackNotebook
