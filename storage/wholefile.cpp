#include "storage/wholefile.h"

#include "storage/storagetexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// The cause of a failed write. A full disk is named as such: the system's own text for
// it is often lost on the way ("Unknown error" after a buffered write that fell short).
QString writeCause(const QString &path, const QFileDevice &file, qint64 needed)
{
    const bool noSpace = errno == ENOSPC;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (noSpace || (volume.isValid() && volume.bytesAvailable() < needed))
        return StorageText::DiskFull();
    return file.errorString();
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

PendingWrite::PendingWrite(const QString &path)
    : m_path(path)
    , m_file(std::make_unique<QSaveFile>(path))
{
    // Never fall back to writing the target in place: that is what could lose it.
    m_file->setDirectWriteFallback(false);
}

PendingWrite::~PendingWrite()
{
    if (m_file->isOpen())
        m_file->cancelWriting();
}

QString PendingWrite::write(const QByteArray &bytes)
{
    m_size = bytes.size();
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return failure(m_path, m_file->errorString());
    errno = 0;
    bool written = m_file->write(bytes) == bytes.size() && m_file->flush();
#ifdef Q_OS_UNIX
    // On the disk now, so that the commit is only the rename.
    if (written && ::fsync(m_file->handle()) != 0)
        written = false;
#endif
    if (!written) {
        const QString cause = writeCause(m_path, *m_file, m_size);
        m_file->cancelWriting();
        return failure(m_path, cause);
    }
    return QString();
}

QString PendingWrite::commit()
{
    errno = 0;
    if (!m_file->commit())
        return failure(m_path, writeCause(m_path, *m_file, m_size));
    return QString();
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    PendingWrite file(path);
    QString error = file.write(bytes);
    if (error.isEmpty())
        error = file.commit();
    return error;
}

} // namespace WholeFile
