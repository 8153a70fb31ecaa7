#pragma once

#include <QString>

// The storage's own texts for the user, each written once.
namespace StorageText {

// The cause of a write that found no room left on the disk.
inline QString DiskFull()
{
    return QStringLiteral(u"disk je plný, na disku nie je dosť voľného miesta");
}

// Why a large file that is no text was not opened.
inline QString BinaryRefused(qint64 bytes)
{
    return QStringLiteral(u"súbor má %1 MB a nie je to text (obsahuje nulové alebo riadiace "
                          u"bajty), preto sa neotvorí")
        .arg(bytes / (1024 * 1024));
}

} // namespace StorageText
