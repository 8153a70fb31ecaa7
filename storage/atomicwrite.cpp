#include "storage/atomicwrite.h"

#include <QDir>
#include <QSaveFile>

namespace AtomicWrite {

namespace {

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot write the file \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

} // namespace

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

} // namespace AtomicWrite
