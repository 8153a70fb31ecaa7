#pragma once

#include <QByteArray>
#include <QString>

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

// Writes `bytes` as the whole content of `path` through a temporary file that
// replaces the target only once everything was written. Returns "" on success,
// otherwise a message naming the file and the cause; the previous file, if any,
// is then left exactly as it was.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace WholeFile
