/*
 * Gives the application object its name, desktop entry, window icon and Slovak toolkit texts, and
 * draws that icon from the SVG resource. Apply() needs a live QApplication, since Icon() paints on
 * pixmaps.
 */
#include "app/desktopidentity.h"

#include "app/uitexts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTranslator>

namespace {

// The picture in the program's resources, the same file the icon theme gets.
const QString IconFile = QStringLiteral(":/icons/tarn-notepad.svg");
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

bool DesktopIdentity::Apply(QApplication &app)
{
    QApplication::setApplicationName(UiText::ApplicationTitle());
    QGuiApplication::setDesktopFileName(ApplicationId());
    QApplication::setWindowIcon(Icon());

    auto *translator = new QTranslator(&app);
    const bool loaded = translator->load(QStringLiteral("qtbase_sk"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // An installed translator must stay alive while it is in use, so it is left to its parent; one
    // that loaded nothing is deleted at once.
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    return loaded;
}

QIcon DesktopIdentity::Icon()
{
    QSvgRenderer renderer(IconFile);
    QIcon icon;
    // A picture that cannot be read gives a null icon rather than blank pixmaps.
    if (!renderer.isValid())
        return icon;
    for (const int size : IconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
