#pragma once

#include <QDateTime>
#include <QString>

// What the notebook's files look like on disk, to tell a change made elsewhere from the
// program's own, and the copies that keep a version which would otherwise be replaced.
namespace DiskState {

// A file's outward state: enough to notice any write without reading the file.
struct Stamp
{
    bool exists = false; // as a regular file
    qint64 size = 0;
    QDateTime modified;
    QDateTime statusChanged; // also moves when a writer restores the modification time

    bool operator==(const Stamp &other) const = default;
};

Stamp Of(const QString &fileName);

// A free base name beside `base` for a kept copy of the pair, which a person recognises:
// "Notepad (z disku 2026-12-15 06-30-00)"; " 2", " 3" ... are added inside the brackets
// while a file of that pair exists.
QString CopyBase(const QString &base, const QString &label, const QDateTime &when);

// Copies the files of pair `base` that exist to pair `copyBase`. Returns "" or the
// reason it failed.
QString CopyPair(const QString &base, const QString &copyBase);

} // namespace DiskState
