#include "storage/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace WholeFile {

namespace {

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot write the file \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

QString readFailure(const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot read the file \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

} // namespace

ReadResult ReadWholeFile(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return result;
    result.exists = true;
    if (!info.isFile()) {
        result.error = readFailure(path, QStringLiteral("not a regular file"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = readFailure(path, file.errorString());
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = readFailure(path, file.errorString());
    }
    return result;
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: that is what could lose it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return failure(path, cause);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return QString();
}

} // namespace WholeFile
