#include "storage/diskstate.h"

#include "storage/notebookfiles.h"

#include <QFile>
#include <QFileInfo>

namespace DiskState {

Stamp Of(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

QString CopyBase(const QString &base, const QString &label, const QDateTime &when)
{
    // No ":" in the time: the name must be valid on every system.
    const QString stem = base + QStringLiteral(" (") + label + u' '
                         + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    for (int number = 1;; ++number) {
        const QString candidate =
            stem + (number == 1 ? QString() : u' ' + QString::number(number)) + u')';
        if (!QFileInfo::exists(NotebookFiles::TextFileName(candidate))
            && !QFileInfo::exists(NotebookFiles::TreeFileName(candidate))) {
            return candidate;
        }
    }
}

QString CopyPair(const QString &base, const QString &copyBase)
{
    const QString names[2][2] = {
        {NotebookFiles::TextFileName(base), NotebookFiles::TextFileName(copyBase)},
        {NotebookFiles::TreeFileName(base), NotebookFiles::TreeFileName(copyBase)},
    };
    for (const auto &[from, to] : names) {
        if (!QFileInfo::exists(from))
            continue;
        QFile source(from);
        if (!source.copy(to))
            return from + QStringLiteral(": ") + source.errorString();
    }
    return {};
}

} // namespace DiskState
