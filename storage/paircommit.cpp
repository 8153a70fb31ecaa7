#include "storage/paircommit.h"

#include "storage/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace PairCommit {

namespace {

// The record's first line: only a file that begins so is taken for a record.
const QByteArray RecordHeader = QByteArrayLiteral("tarn pair commit 1\n");
const QString RecordStart = QStringLiteral(".");
const QString RecordEnd = QStringLiteral(".commit");

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..")
           && !name.contains(u'/') && !name.contains(u'\\');
}

// Finishes the commit that record `record` in `folder` names; adds what it replaced.
void finishRecorded(const QDir &folder, const QByteArray &record, QStringList *replaced)
{
    QSet<QString> folders;
    const QList<QByteArray> lines = record.sliced(RecordHeader.size()).split('\n');
    for (const QByteArray &line : lines) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() != 2 || !isBareName(parts[0]) || !isBareName(parts[1]))
            continue;
        // The target is found again as the write found it: through a link to the file
        // it leads to, never anywhere a write would have been refused.
        const WholeFile::Target target = WholeFile::WriteTarget(folder.filePath(parts[0]));
        const QFileInfo targetInfo(target.path);
        if (!target.refusal.isEmpty()
            || !WholeFile::IsTemporaryName(parts[1], targetInfo.fileName())) {
            continue;
        }
        const QString temporary = targetInfo.path() + u'/' + parts[1];
        const QFileInfo temporaryInfo(temporary);
        if (!temporaryInfo.isFile() || temporaryInfo.isSymLink())
            continue;
        if (WholeFile::RenameOver(temporary, target.path)) {
            *replaced << parts[0];
            folders.insert(targetInfo.path());
        }
    }
    for (const QString &path : std::as_const(folders))
        WholeFile::SyncFolder(path);
}

// Removes the temporary files in `folder` of writes to files whose name passes `forName`.
void removeTemporaries(const QDir &folder, const QString &forName = QString())
{
    const QStringList names = folder.entryList(
        {u'.' + (forName.isEmpty() ? QStringLiteral("*") : forName) + QStringLiteral(".*")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (WholeFile::IsTemporaryName(name, forName))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

QString RecordName(const QString &textName)
{
    const QFileInfo text(textName);
    return QDir(text.path()).filePath(RecordStart + text.completeBaseName() + RecordEnd);
}

QString Commit(const QString &recordName, const QList<WholeFile::PendingWrite *> &writes,
               int *committed)
{
    *committed = 0;
    // One rename replaces one file whole: a record is needed from two on.
    const QString folder = QFileInfo(recordName).absolutePath();
    bool recorded = writes.size() > 1;
    QByteArray record = RecordHeader;
    for (const WholeFile::PendingWrite *write : writes) {
        const QFileInfo path(write->path());
        recorded = recorded && path.absolutePath() == folder;
        record += path.fileName().toUtf8() + '\t'
                  + QFileInfo(write->temporaryPath()).fileName().toUtf8() + '\n';
    }
    if (recorded) {
        // Whatever has that name (a record left by a save that was not finished at the
        // start, or a link) is replaced, not written through.
        QFile::remove(recordName);
        if (const QString error = WholeFile::WriteWholeFile(recordName, record);
            !error.isEmpty()) {
            return error;
        }
    }
    QString error;
    QSet<QString> folders;
    for (WholeFile::PendingWrite *write : writes) {
        const QString target = write->targetPath();
        error = write->commit();
        if (!error.isEmpty())
            break;
        folders.insert(QFileInfo(target).path());
        ++*committed;
    }
    if (recorded) {
        // The renames reach the disk before the record goes: a record can be lost only
        // with them done.
        if (error.isEmpty()) {
            for (const QString &path : std::as_const(folders))
                WholeFile::SyncFolder(path);
        }
        QFile::remove(recordName);
    }
    return error;
}

QStringList FinishInterrupted(const QString &folder)
{
    const QDir dir(folder);
    QStringList replaced;
    const QStringList names = dir.entryList({RecordStart + QStringLiteral("*") + RecordEnd},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile())
            continue;
        const WholeFile::ReadResult record = WholeFile::ReadWholeFile(path);
        if (!record.error.isEmpty() || !record.bytes.startsWith(RecordHeader))
            continue;
        finishRecorded(dir, record.bytes, &replaced);
        QFile::remove(path);
    }
    // What is left of a write that never reached its commit, beside the notebook and
    // beside the files its links lead to.
    removeTemporaries(dir);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink())
            continue;
        const WholeFile::Target target = WholeFile::WriteTarget(entry.filePath());
        const QFileInfo targetInfo(target.path);
        if (target.refusal.isEmpty() && targetInfo.absolutePath() != dir.absolutePath())
            removeTemporaries(targetInfo.dir(), targetInfo.fileName());
    }
    return replaced;
}

} // namespace PairCommit
