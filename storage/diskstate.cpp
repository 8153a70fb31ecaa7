#include "storage/diskstate.h"

#include "storage/notebookfiles.h"
#include "storage/storagetexts.h"
#include "storage/wholefile.h"

#include <QDir>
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
    // The copies are as private as the notebook: both take its text file's mode.
    const QString modeOf = names[0][0];
    for (const auto &[from, to] : names) {
        if (!QFileInfo::exists(from))
            continue;
        // An existing copy (or a link in its place) is never written over.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            return StorageText::FailureWithDetail().arg(
                StorageText::AlreadyExists(),
                StorageText::LeadsTo().arg(QDir::toNativeSeparators(from),
                                           QDir::toNativeSeparators(to)));
        }
        WholeFile::PendingWrite copy(to, modeOf);
        const qint64 size = QFileInfo(from).size();
        QString error = copy.writeSpliced(from, size, size, QByteArray(), size);
        if (error.isEmpty())
            error = copy.commit();
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace DiskState
