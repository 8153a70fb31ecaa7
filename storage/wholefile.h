#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Files read and written whole; writes never leave a half-written file behind.
namespace WholeFile {

struct ReadResult
{
    // False when no file of that name exists (a directory does not count).
    bool exists = false;
    QByteArray bytes;
    // Set when the file exists but could not be read; the cause, then the details.
    QString error;
};

// Reads the whole of `path`. Anything but a regular file (a pipe, a device) is an
// error rather than a read that might never end.
ReadResult ReadWholeFile(const QString &path);

// Why a read or a write failed, for the user, from the system's error number (errno);
// "" when the number is not one the user can act on.
QString CauseOf(int errorNumber, bool writing);

// The file a write to `path` replaces: `path` itself, or the regular file a symbolic
// link there leads to. `refusal` says why nothing may be written there: a link that
// leads nowhere (no file is ever created through it), a link to something that is not
// a regular file, a directory or a device in the way.
struct Target
{
    QString path;
    QString refusal;
};
Target WriteTarget(const QString &path);

// A whole-file write in two steps: write() puts every byte into a temporary file beside
// the target and flushes it to the disk; commit() then replaces the target by it, which
// is one rename. Writes prepared first and committed back to back replace their targets
// as close together in time as the file system allows. A write never committed leaves
// the target as it was and its temporary file is removed.
// The new file keeps the mode, owner and group of the file it replaces; a file made anew
// takes the permission bits of `modeOf` when that file exists.
class PendingWrite
{
public:
    explicit PendingWrite(const QString &path, const QString &modeOf = QString());
    ~PendingWrite();
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

    // Returns "" on success, otherwise a message naming the cause and the file.
    QString write(const QByteArray &bytes);
    // As write(), of file `source`'s first `headBytes` bytes, then `middle`, then its bytes
    // from `tailFrom` to its end. The source must still have `sourceSize` bytes.
    QString writeSpliced(const QString &source, qint64 sourceSize, qint64 headBytes,
                         const QByteArray &middle, qint64 tailFrom);
    QString commit();

    // After a successful write(): the temporary file that holds the bytes, and the file
    // the commit replaces by it (the file a symbolic link leads to, not the link).
    const QString &path() const { return m_path; }
    const QString &temporaryPath() const { return m_temporary; }
    const QString &targetPath() const { return m_target; }

private:
    QString open(qint64 size);
    bool append(const char *data, qint64 length);
    bool appendFrom(QFile &source, qint64 offset, qint64 length);
    QString finish();
    QString fail(int errorNumber);
    void discard();

    QString m_path;
    QString m_modeOf;
    QString m_target;
    QString m_temporary;
    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;
    qint64 m_written = 0;
    int m_errno = 0;
};

// Writes `bytes` as the whole content of `path` through a temporary file that
// replaces the target only once everything was written. Returns "" on success,
// otherwise a message naming the cause and the file; the previous file, if any,
// is then left exactly as it was. A new file takes the permission bits of `modeOf`.
QString WriteWholeFile(const QString &path, const QByteArray &bytes,
                       const QString &modeOf = QString());

// Whether `name` (a file name without its folder) is that of a temporary file that a
// write to file `target` (also a bare name) makes; with an empty `target`, of any write.
bool IsTemporaryName(const QString &name, const QString &target = QString());

// Replaces file `target` by file `from` in one step, as a commit does.
bool RenameOver(const QString &from, const QString &target);

// Puts the renames made in `folder` on the disk.
void SyncFolder(const QString &folder);

} // namespace WholeFile
