/*
 * Reads files whole and replaces them whole. Inside write or writeSpliced a PendingWrite runs
 * open, then append or appendFrom, then finish; the caller then calls commit, which renames the
 * temporary file over the target. m_size holds the bytes expected and m_written those that
 * arrived, and finish compares the two, so a failed append needs no check of its own on the way.
 * m_errno carries the error number of a failed append to finish. While m_file is set, the
 * temporary file belongs to the object; discard, reached from fail and the destructor, removes it,
 * and commit lets go of it after the rename.
 */
#include "storage/wholefile.h"

#include "storage/storagetexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace WholeFile {

namespace {

// Links lead on through at most this many others.
constexpr int MaxLinks = 40;
// Bounds the loop in open: a name already taken leads to another random one, and after 100 of them
// the write is refused.
constexpr int TemporaryNameTries = 100;

// IsTemporaryName spells out the same ending in its pattern, so the two have to change together.
const QString TemporaryEnd = QStringLiteral(".saving");

QString failure(const QString &path, const QString &cause, const QString &detail)
{
    // Both places are filled in one pass, so a "%1" inside a path or a system message stays as it
    // is.
    return StorageText::FailureWithDetail().arg(
        cause, detail.isEmpty() ? QDir::toNativeSeparators(path)
                                : QDir::toNativeSeparators(path) + QStringLiteral(": ") + detail);
}

// The system's own words for an error number, which become the details.
QString systemText(int errorNumber)
{
    return errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber)) : QString();
}

QString causeOrUnknown(int errorNumber, bool writing)
{
    const QString cause = CauseOf(errorNumber, writing);
    if (!cause.isEmpty())
        return cause;
    return writing ? StorageText::WriteRefused() : StorageText::ReadRefused();
}

QString readFailure(const QString &path, int errorNumber, const QString &detail = QString())
{
    // The caller's detail wins; without one the system's words for the error number stand in.
    return failure(path, causeOrUnknown(errorNumber, false),
                   detail.isEmpty() ? systemText(errorNumber) : detail);
}

QString randomPart()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    // Six characters, as IsTemporaryName expects. sizeof counts the literal's closing zero byte,
    // hence the - 1: the index runs from 0 to 35.
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    return part;
}

#ifdef Q_OS_UNIX
// Gives the new file the owner, group and mode of the file it replaces, or, for a file
// made anew, the mode of `modeOf`. Without the rights to give them the file keeps what
// it has: the write goes on.
void takeOwnerAndMode(int handle, const QString &target, const QString &modeOf)
{
    struct stat old = {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        // If owner and group together are refused, the group is tried alone: uid_t(-1) leaves the
        // owner as it is.
        if (::fchown(handle, old.st_uid, old.st_gid) != 0 && ::fchown(handle, uid_t(-1),
                                                                      old.st_gid) != 0) {
            errno = 0;
        }
        // The mode comes after the owner, because a change of owner can clear the set-user-ID and
        // set-group-ID bits that 07777 includes.
        if (::fchmod(handle, old.st_mode & 07777) != 0)
            errno = 0;
        return;
    }
    struct stat model = {};
    // The mask is 0777 here, so a new file takes the model's permission bits but not its set-ID or
    // sticky bits.
    if (!modeOf.isEmpty() && ::stat(QFile::encodeName(modeOf).constData(), &model) == 0
        && ::fchmod(handle, model.st_mode & 0777) != 0) {
        errno = 0;
    }
}
#endif

} // namespace

// False with errno set when it cannot.
bool RenameOver(const QString &temporary, const QString &target)
{
#ifdef Q_OS_WIN
    const QString from = QDir::toNativeSeparators(temporary);
    const QString to = QDir::toNativeSeparators(target);
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                    reinterpret_cast<const wchar_t *>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // MoveFileExW reports through GetLastError and not errno, so a number is supplied for callers
    // that read errno.
    errno = EACCES;
    return false;
#else
    return ::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData())
           == 0;
#endif
}

QString CauseOf(int errorNumber, bool writing)
{
    switch (errorNumber) {
    case EISDIR:
        return StorageText::IsDirectory();
    case EROFS:
        return StorageText::ReadOnlyFileSystem();
    case EACCES:
    case EPERM:
        return writing ? StorageText::NoWritePermission() : StorageText::NoReadPermission();
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return StorageText::DiskFull();
    case EFBIG:
        return StorageText::FileTooBig();
    case ENOENT:
        return writing ? StorageText::NoSuchFolder() : StorageText::NoSuchFile();
    case ENOTDIR:
        return StorageText::PathNotFolder();
    case ENAMETOOLONG:
        return StorageText::NameTooLong();
    case EIO:
        return StorageText::DeviceError();
    default:
        // The empty text makes causeOrUnknown fall back to a general refusal to read or write.
        return {};
    }
}

ReadResult ReadWholeFile(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    // exists() follows links, so a link that leads nowhere also counts as no file.
    if (!info.exists() || info.isDir())
        return result;
    result.exists = true;
    // Checked before the open, since opening a pipe that has no writer would itself wait.
    if (!info.isFile()) {
        result.error = failure(path, StorageText::NotRegularFile(), QString());
        return result;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = readFailure(path, errno, file.errorString());
        return result;
    }
    errno = 0;
    result.bytes = file.readAll();
    // readAll returns what it had before an error, so the error state, not the length, tells
    // whether the bytes are complete.
    if (file.error() != QFileDevice::NoError) {
        // Taken at once, before later calls can change errno.
        const int errorNumber = errno;
        result.bytes.clear();
        result.error = readFailure(path, errorNumber, file.errorString());
    }
    return result;
}

Target WriteTarget(const QString &path)
{
    QFileInfo info(path);
    // Follows one link a turn until something that is not a link is reached.
    for (int links = 0; info.isSymLink(); ++links) {
        const QString leadsTo = info.symLinkTarget();
        info.setFile(leadsTo);
        // The first link is followed with links at 0, so the limit is met at the 41st: the first
        // and 40 more.
        if (links == MaxLinks)
            return {path, StorageText::LinkLoop()};
        // exists() looks through a further link and isSymLink does not, so a chain that ends
        // nowhere is walked to its last link and the refusal names the file missing there.
        if (!info.exists() && !info.isSymLink())
            return {path, StorageText::DanglingLink().arg(QDir::toNativeSeparators(leadsTo))};
        if (info.exists() && !info.isSymLink() && !info.isFile())
            return {path, StorageText::LinkNotToFile().arg(QDir::toNativeSeparators(leadsTo))};
    }
    if (info.isDir())
        return {path, StorageText::IsDirectory()};
    if (info.exists() && !info.isFile())
        return {path, StorageText::NotRegularFile()};
    // A path where nothing exists yet passes too: the write then makes a new file.
    return {info.filePath(), QString()};
}

bool IsTemporaryName(const QString &name, const QString &target)
{
    // ".notes.txt.ab12cd.saving" captures "notes.txt": the fixed ending and the six characters
    // before it settle where the target's name stops.
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[a-z0-9]{6}\\.saving$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && (target.isEmpty() || match.captured(1) == target);
}

void SyncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    // A rename changes the folder's entries, not the file's content, so it is the folder that is
    // flushed. A folder that cannot be opened is passed over.
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#else
    Q_UNUSED(folder);
#endif
}

PendingWrite::PendingWrite(const QString &path, const QString &modeOf)
    : m_path(path)
    , m_modeOf(modeOf)
{
}

PendingWrite::~PendingWrite()
{
    discard();
}

void PendingWrite::discard()
{
    // After a commit m_file is empty, so the destructor leaves the disk alone.
    if (!m_file)
        return;
    // Closed first, since Windows does not remove a file that is open here.
    m_file->close();
    QFile::remove(m_temporary);
    m_file.reset();
}

QString PendingWrite::fail(int errorNumber)
{
    // A full disk is named as such also when the system's number for it was lost on the
    // way (a write that fell short without one).
    const QStorageInfo volume(QFileInfo(m_temporary.isEmpty() ? m_path : m_temporary)
                                  .absolutePath());
    // With 1000 bytes expected, 400 written and 500 free, the missing 600 do not fit and the
    // failure is named a full disk.
    if (errorNumber == 0 && volume.isValid() && volume.bytesAvailable() < m_size - m_written)
        errorNumber = ENOSPC;
    // Worked out before discard, which destroys the file object that holds the error text.
    const QString detail = errorNumber != 0 ? systemText(errorNumber)
                           : m_file                ? m_file->errorString()
                                                   : QString();
    discard();
    return failure(m_path, causeOrUnknown(errorNumber, true), detail);
}

QString PendingWrite::open(qint64 size)
{
    // An object used again drops its earlier write if that was not committed.
    discard();
    m_size = size;
    m_written = 0;
    const Target target = WriteTarget(m_path);
    if (!target.refusal.isEmpty())
        return failure(m_path, target.refusal, QString());
    m_target = target.path;
    const QFileInfo info(m_target);
    // Beside the target, so that the commit is a rename within one file system; a new
    // name each time, made only if no file of that name is there (never through a link).
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        m_temporary = info.path() + QStringLiteral("/.") + info.fileName() + u'.' + randomPart()
                      + TemporaryEnd;
        m_file = std::make_unique<QFile>(m_temporary);
        errno = 0;
        // Unbuffered, so that a failed write shows in the append that made it and not in a later
        // flush.
        if (m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const int errorNumber = errno;
        m_file.reset();
        // Only a clash of names is worth another try; another error, such as a missing folder,
        // would meet the next name too.
        if (errorNumber != EEXIST) {
            m_temporary.clear();
            return failure(m_path, causeOrUnknown(errorNumber, true), systemText(errorNumber));
        }
    }
    if (!m_file)
        return failure(m_path, StorageText::WriteRefused(), QString());
#ifdef Q_OS_UNIX
    takeOwnerAndMode(m_file->handle(), m_target, m_modeOf);
#else
    if (const QFileInfo old(m_target); old.exists())
        m_file->setPermissions(old.permissions());
#endif
    // A number left from an earlier write must not name the cause of this one.
    m_errno = 0;
    return QString();
}

// Every piece is written at its own place, whichever way the one before it went.
bool PendingWrite::append(const char *data, qint64 length)
{
    errno = 0;
    if (!m_file->seek(m_written) || m_file->write(data, length) != length) {
        // The first error is kept, as later ones may only follow from it.
        if (m_errno == 0)
            m_errno = errno;
        return false;
    }
    m_written += length;
    return true;
}

bool PendingWrite::appendFrom(QFile &source, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    // Inside the kernel, without a copy through this process; where the file system
    // cannot, the bytes go the ordinary way.
    loff_t in = offset;
    loff_t out = m_written;
    while (length > 0) {
        // The call moves in and out on by itself and leaves the files' own positions alone.
        const ssize_t copied = ::copy_file_range(source.handle(), &in, m_file->handle(), &out,
                                                 size_t(length), 0);
        if (copied <= 0) {
            // A limit the target hit is the write's failure; others leave the rest to the
            // ordinary way.
            if (copied < 0 && (errno == ENOSPC || errno == EFBIG || errno == EIO)) {
                m_errno = errno;
                return false;
            }
            break;
        }
        // Kept in step with the kernel's copy, so that the loop below can take over in the middle
        // at the right place.
        length -= copied;
        offset += copied;
        m_written += copied;
    }
#endif
    constexpr qint64 Chunk = 1024 * 1024;
    while (length > 0) {
        if (!source.seek(offset))
            return false;
        const QByteArray bytes = source.read(std::min(length, Chunk));
        // Nothing read with length still left means that the source failed or became shorter.
        if (bytes.isEmpty() || !append(bytes.constData(), bytes.size()))
            return false;
        length -= bytes.size();
        offset += bytes.size();
    }
    return true;
}

QString PendingWrite::finish()
{
    // Catches short copies as well as failed writes, with m_errno at 0 if no number was recorded.
    if (m_written != m_size)
        return fail(m_errno);
#ifdef Q_OS_UNIX
    // On the disk now, so that the commit is only the rename.
    errno = 0;
    if (::fsync(m_file->handle()) != 0)
        return fail(errno);
#endif
    return QString();
}

QString PendingWrite::write(const QByteArray &bytes)
{
    if (const QString error = open(bytes.size()); !error.isEmpty())
        return error;
    // The result can be dropped, since finish sees a missing byte in m_written.
    append(bytes.constData(), bytes.size());
    return finish();
}

QString PendingWrite::writeSpliced(const QString &source, qint64 sourceSize, qint64 headBytes,
                                   const QByteArray &middle, qint64 tailFrom)
{
    QFile from(source);
    errno = 0;
    if (!from.open(QIODevice::ReadOnly))
        return readFailure(source, errno, from.errorString());
    // With 100 source bytes, a head of 30 and a tail from 40, bytes 30 to 39 give way to the
    // middle; a middle of 5 makes a file of 95.
    if (from.size() != sourceSize || headBytes < 0 || headBytes > tailFrom
        || tailFrom > sourceSize) {
        return failure(source, StorageText::ChangedWhileSaved(), QString());
    }
    if (const QString error = open(headBytes + middle.size() + sourceSize - tailFrom);
        !error.isEmpty()) {
        return error;
    }
    if (appendFrom(from, 0, headBytes) && append(middle.constData(), middle.size()))
        appendFrom(from, tailFrom, sourceSize - tailFrom);
    // Asked before finish, so that a failed read names the source and is not reported as a failed
    // write.
    if (from.error() != QFileDevice::NoError) {
        const int errorNumber = errno;
        discard();
        return readFailure(source, errorNumber, from.errorString());
    }
    return finish();
}

QString PendingWrite::commit()
{
    if (!m_file)
        return failure(m_path, StorageText::WriteRefused(), QString());
    // Closed before the rename, which Windows can refuse for an open file.
    m_file->close();
    errno = 0;
    if (!RenameOver(m_temporary, m_target))
        return fail(errno);
    // Let go without discard: the temporary name is gone and its file is now the target.
    m_file.reset();
    return QString();
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes, const QString &modeOf)
{
    PendingWrite file(path, modeOf);
    // If this fails, the temporary file is already gone or goes with the local object.
    QString error = file.write(bytes);
    if (error.isEmpty())
        error = file.commit();
    return error;
}

} // namespace WholeFile
