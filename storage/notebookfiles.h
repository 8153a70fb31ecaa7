#pragma once

#include "storage/standins.h"
#include "storage/textfile.h"
#include "storage/treefile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The notebook on disk: the pair of files a base name selects, the read-only prefix
// the editor holds in front of the stored text, the section list, and the save that
// replaces both files or neither.
namespace NotebookFiles {

inline QString TextFileName(const QString &base) { return base + QStringLiteral(".text"); }
inline QString TreeFileName(const QString &base) { return base + QStringLiteral(".tree"); }

// True for an existing regular file; a directory of that name does not count.
bool IsFile(const QString &name);

// The files among `names` (in the current folder) that are symbolic links to existing
// files outside it, told to the user: "" when there are none.
QString OutsideFolderNotice(const QStringList &names);

// The read-only prefix: the lines of the read-only text, each ended by '\n'.
QString ReadOnlyPrefix(const QStringList &readOnlyLines);

// Every section header line of `text` ('\n' line breaks), whole, in text order. Lines
// shown with visible hard spaces do not count.
QStringList SectionList(QStringView text);

// The part of the editor's text that is stored: all of it after the read-only prefix
// when the prefix stands in front, otherwise all of it.
QStringView WithoutPrefix(QStringView editorText, QStringView prefix);

// The text to store for the editor's text: without the read-only prefix (also when
// other text stands before it) and with hard spaces stored as NBSP while they are shown.
QString StoredText(QStringView editorText, QStringView prefix, bool hardSpaceVisible);

// StoredText with the editor's stand-ins turned back, as a view of `editorText` when
// nothing needs changing (no hard spaces shown, no stand-ins, the prefix in front), so a
// large notebook is not copied once more; otherwise held in `holder`.
QStringView StoredView(QStringView editorText, QStringView prefix, bool hardSpaceVisible,
                       const StandIns &standIns, QString &holder);

// Keeps a copy of file `name` under the first free name of the form name + ".bad",
// ".bad2", ..., unless one of those already holds the same bytes. Returns the name of
// the copy, or "" with `error` set.
QString KeepAside(const QString &name, QString *error);

// When the reader had to guess how to read text file `name` (`read` is what it read),
// keeps the file's bytes aside and returns the message that tells the user what was
// guessed and where the bytes are; "" when nothing was guessed.
QString KeepGuessedFile(const QString &name, const TextFile::ReadResult &read);

// What reading a tree file gives the window.
struct TreeLoad
{
    bool replaceNodes = false; // false: the tree keeps the nodes it has
    QList<TreeFile::Node> nodes;
    // Why the file must not be overwritten ("" when it may be): it was not read whole
    // and no copy of it could be kept.
    QString protectReason;
    // For the user; "" when the file was read cleanly or does not exist.
    QString message;
};

// Reads tree file `name`. A file not read cleanly (a bad line, guessed bytes, anything
// a save would not write back the same) is first kept aside, so that no save loses it.
TreeLoad LoadTreeFile(const QString &name);

struct SaveResult
{
    QString failedFile; // "" on success
    QString error;
    bool ok() const { return failedFile.isEmpty(); }
    // After success: which files were replaced, and their bytes when the save had them
    // whole (the tree always when it was written or found the same; the text when it was
    // encoded whole rather than spliced).
    bool textWritten = false;
    bool treeWritten = false;
    bool textKnown = false;
    bool treeKnown = false;
    QByteArray text = {};
    QByteArray tree = {};
    // A text file spliced rather than encoded whole: it holds the old file's first
    // `spliceHead` bytes, then `spliceMiddle`, then the old file's bytes from
    // `spliceTailFrom` on (`spliceOldSize` bytes in all).
    qint64 spliceHead = -1;
    qint64 spliceTailFrom = 0;
    qint64 spliceOldSize = 0;
    QByteArray spliceMiddle = {};
};

// Where a text differs from an earlier one: its units [from, to), which were [from,
// oldTo) of the earlier text; the units before and after are the same in both.
struct ChangedStretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype oldTo = 0;
};

// Writes the tree file (when `writeTree`) and then the text file (when `writeText`).
// A file that already holds the bytes it would get is not written again. When either
// write fails, both files are left as they were before the call. With `changed`, the
// text file holds the file form of a text that differs from `storedText` only there:
// the new file takes its bytes around that stretch, and only the stretch is encoded.
// `places`, when given, are the text file's known places (TextFile::FilePlaces); after a
// successful save they are the new file's. A file made anew takes the permission bits of
// file `modeOf` (the notebook's text file); a file replaced keeps its own.
SaveResult SavePair(const QString &textName, QStringView storedText,
                    const QString &treeName, const QList<TreeFile::Node> &nodes,
                    bool writeTree, bool writeText = true,
                    std::optional<ChangedStretch> changed = std::nullopt,
                    TextFile::FilePlaces *places = nullptr, const QString &modeOf = QString());
// The same for a stored text read in pieces (a whole encoding reads it whole).
SaveResult SavePair(const QString &textName, const TextFile::TextPieces &storedText,
                    const QString &treeName, const QList<TreeFile::Node> &nodes,
                    bool writeTree, bool writeText = true,
                    std::optional<ChangedStretch> changed = std::nullopt,
                    TextFile::FilePlaces *places = nullptr, const QString &modeOf = QString());

// How one stored text became another, in the units of their editor form: `removed` units
// from `from` on, which read `removedText`, gave way to `inserted`. `before` is the length
// of the first. `from` is -1 when the texts were not read alike.
struct TextEdit
{
    qsizetype from = -1;
    qsizetype removed = 0;
    QString removedText;
    QString inserted;
    qsizetype before = 0;
    // The lines the edit touches in the first text: from the start of the first to the
    // break that ends the last (or the text's end).
    qsizetype linesFrom = 0;
    qsizetype linesEnd = 0;
};

// The edit between two text files' bytes, each read as a load reads it; none when either
// needs stand-ins or a guess, or they were read in different encodings.
TextEdit EditBetween(QByteArrayView before, QByteArrayView after);
// The edit between two texts: the stretch between their longest equal start and end.
TextEdit EditBetweenTexts(QStringView before, QStringView after);

} // namespace NotebookFiles
