/*
 * Resolves a target to a URL and hands it to the desktop; an invalid URL is dropped silently.
 */
#include "tree/ui/systemdesktopopener.h"

#include "tree/linktargets.h"

#include <QDesktopServices>
#include <QDir>

void SystemDesktopOpener::open(const QString &target)
{
    const QUrl url = LinkTargets::UrlForTarget(target, QDir::currentPath());
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
