#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QSaveFile;

// Files read and written whole; writes never leave a half-written file behind.
namespace WholeFile {

struct ReadResult
{
    // False when no file of that name exists (a directory does not count).
    bool exists = false;
    QByteArray bytes;
    // Set when the file exists but could not be read; names the file and the cause.
    QString error;
};

// Reads the whole of `path`. Anything but a regular file (a pipe, a device) is an
// error rather than a read that might never end.
ReadResult ReadWholeFile(const QString &path);

// A whole-file write in two steps: write() puts every byte into a temporary file beside
// the target and flushes it to the disk; commit() then replaces the target by it, which
// is one rename. Writes prepared first and committed back to back replace their targets
// as close together in time as the file system allows. A write never committed leaves
// the target as it was and its temporary file is removed.
class PendingWrite
{
public:
    explicit PendingWrite(const QString &path);
    ~PendingWrite();
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

    // Returns "" on success, otherwise a message naming the file and the cause.
    QString write(const QByteArray &bytes);
    // As write(), of file `source`'s first `headBytes` bytes, then `middle`, then its bytes
    // from `tailFrom` to its end. The source must still have `sourceSize` bytes.
    QString writeSpliced(const QString &source, qint64 sourceSize, qint64 headBytes,
                         const QByteArray &middle, qint64 tailFrom);
    QString commit();

private:
    QString open(qint64 size);
    bool append(const char *data, qint64 length);
    bool appendFrom(QFile &source, qint64 offset, qint64 length);
    QString finish();

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_size = 0;
    qint64 m_written = 0;
};

// Writes `bytes` as the whole content of `path` through a temporary file that
// replaces the target only once everything was written. Returns "" on success,
// otherwise a message naming the file and the cause; the previous file, if any,
// is then left exactly as it was.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace WholeFile
