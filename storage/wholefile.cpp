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

QString PendingWrite::open(qint64 size)
{
    m_size = size;
    m_written = 0;
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return failure(m_path, m_file->errorString());
    errno = 0;
    return QString();
}

// Every piece is written at its own place, whichever way the one before it went.
bool PendingWrite::append(const char *data, qint64 length)
{
    if (!m_file->seek(m_written) || m_file->write(data, length) != length)
        return false;
    m_written += length;
    return true;
}

bool PendingWrite::appendFrom(QFile &source, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    // Inside the kernel, without a copy through this process; where the file system
    // cannot, the bytes go the ordinary way.
    if (m_file->flush()) {
        loff_t in = offset;
        loff_t out = m_written;
        while (length > 0) {
            const ssize_t copied = ::copy_file_range(source.handle(), &in, m_file->handle(),
                                                     &out, size_t(length), 0);
            if (copied <= 0)
                break;
            length -= copied;
            offset += copied;
            m_written += copied;
        }
    }
#endif
    constexpr qint64 Chunk = 1024 * 1024;
    while (length > 0) {
        if (!source.seek(offset))
            return false;
        const QByteArray bytes = source.read(std::min(length, Chunk));
        if (bytes.isEmpty() || !append(bytes.constData(), bytes.size()))
            return false;
        length -= bytes.size();
        offset += bytes.size();
    }
    return true;
}

QString PendingWrite::finish()
{
    bool written = m_written == m_size && m_file->flush();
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

QString PendingWrite::write(const QByteArray &bytes)
{
    if (const QString error = open(bytes.size()); !error.isEmpty())
        return error;
    append(bytes.constData(), bytes.size());
    return finish();
}

QString PendingWrite::writeSpliced(const QString &source, qint64 sourceSize, qint64 headBytes,
                                   const QByteArray &middle, qint64 tailFrom)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return readFailure(source, from.errorString());
    if (from.size() != sourceSize || headBytes < 0 || headBytes > tailFrom
        || tailFrom > sourceSize) {
        return readFailure(source, QStringLiteral("it changed while it was being saved"));
    }
    if (const QString error = open(headBytes + middle.size() + sourceSize - tailFrom);
        !error.isEmpty()) {
        return error;
    }
    if (appendFrom(from, 0, headBytes) && append(middle.constData(), middle.size()))
        appendFrom(from, tailFrom, sourceSize - tailFrom);
    if (from.error() != QFileDevice::NoError) {
        m_file->cancelWriting();
        return readFailure(source, from.errorString());
    }
    return finish();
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
