#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace WholeFile {
class PendingWrite;
}

// Replaces several files as one: a program killed part way leaves either all of them new
// or, once the next start has looked, all of them new as well; never some old and some
// new. Before the first rename a small record beside the files names each written
// temporary file and its target; the record goes once every rename is on the disk. A
// record found at the next start means all the temporary files were complete: those
// still there are renamed onto their targets.
namespace PairCommit {

// The record of a commit of the pair whose text file is `textName`, beside it:
// "Notepad.text" gives ".Notepad.commit".
QString RecordName(const QString &textName);

// Commits `writes` (each written, none committed yet; their files in the folder of
// `recordName`) in order. Returns "" or the error of the write that failed, with
// `committed` the number of writes committed before it.
QString Commit(const QString &recordName, const QList<WholeFile::PendingWrite *> &writes,
               int *committed);

// In folder `folder`, finishes each commit a killed program left (see above) and removes
// temporary files of writes that never reached their commit. Returns the names (in the
// folder) of the files replaced.
QStringList FinishInterrupted(const QString &folder);

} // namespace PairCommit
