#include "storage/notebookfiles.h"

#include "storage/paircommit.h"
#include "storage/standins.h"
#include "storage/storagetexts.h"
#include "storage/textfile.h"
#include "storage/wholefile.h"
#include "text/notebooktext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace NotebookFiles {

bool IsFile(const QString &name)
{
    // A link that leads to a regular file counts too, because QFileInfo follows it.
    return QFileInfo(name).isFile();
}

QString OutsideFolderNotice(const QStringList &names)
{
    // Links in the folder's own path are resolved as well, so that it can be compared with the
    // resolved targets below.
    const QString folder = QDir::current().canonicalPath();
    QStringList outside;
    for (const QString &name : names) {
        const QFileInfo info(name);
        // The canonical path is empty when the target does not exist, so a dangling link is not
        // reported.
        const QString leadsTo = info.isSymLink() ? info.canonicalFilePath() : QString();
        // The added slash keeps a sibling apart: with folder "/a/note", the target "/a/notebook/x"
        // is outside.
        if (!leadsTo.isEmpty() && !leadsTo.startsWith(folder + u'/'))
            outside << StorageText::LeadsTo().arg(name, QDir::toNativeSeparators(leadsTo));
    }
    if (outside.isEmpty())
        return {};
    return StorageText::FilesOutsideFolder().arg(QDir::toNativeSeparators(folder),
                                                 outside.join(u'\n'));
}

QString ReadOnlyPrefix(const QStringList &readOnlyLines)
{
    QString prefix;
    for (const QString &line : readOnlyLines) {
        prefix += line;
        prefix += QLatin1Char('\n');
    }
    return prefix;
}

QStringList SectionList(QStringView text)
{
    const QStringView headerPrefix = NotebookText::HeaderPrefix;
    QStringList sections;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // The last line may lack a break and then runs to the end of the text. After a final break
        // the loop stops, so no empty line is looked at.
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        if (line.startsWith(headerPrefix))
            sections.append(line.toString());
        start = end + 1;
    }
    return sections;
}

QStringView WithoutPrefix(QStringView editorText, QStringView prefix)
{
    return editorText.startsWith(prefix) ? editorText.sliced(prefix.size()) : editorText;
}

QString StoredText(QStringView editorText, QStringView prefix, bool hardSpaceVisible)
{
    // The prefix is compared as it is stored: shown hard spaces turned back first.
    QString text = editorText.toString();
    if (hardSpaceVisible)
        text.replace(NotebookText::VisibleHardSpace, NotebookText::Nbsp);
    // Only the first occurrence goes, wherever it stands. An empty prefix matches at 0 and removes
    // nothing.
    const qsizetype at = text.startsWith(prefix) ? 0 : text.indexOf(prefix);
    if (at >= 0)
        text.remove(at, prefix.size());
    return text;
}

QStringView StoredView(QStringView editorText, QStringView prefix, bool hardSpaceVisible,
                       const StandIns &standIns, QString &holder)
{
    // The result points into the text behind `editorText` here and into `holder` below, so
    // whichever is used must outlive the view and stay unchanged.
    if (!hardSpaceVisible && !standIns.active() && editorText.startsWith(prefix))
        return WithoutPrefix(editorText, prefix);
    holder = StoredText(editorText, prefix, hardSpaceVisible);
    if (standIns.active())
        holder = standIns.fromEditor(holder);
    return holder;
}

QString KeepAside(const QString &name, QString *error)
{
    const WholeFile::ReadResult original = WholeFile::ReadWholeFile(name);
    if (!original.exists || !original.error.isEmpty()) {
        if (error)
            *error = original.exists ? original.error : StorageText::NoSuchFile();
        return {};
    }
    QString kept = name + QStringLiteral(".bad");
    // For "Notepad.tree" the names tried are "Notepad.tree.bad", "Notepad.tree.bad2" and so on.
    // The link test is needed because exists() is false for a dangling link, whose name must still
    // count as taken.
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n) {
        const QFileInfo existing(kept);
        // An equal copy is reused, so loading the same damaged file again does not pile up copies.
        // The size is compared first to avoid reading files that cannot match.
        if (existing.isFile() && existing.size() == original.bytes.size()
            && WholeFile::ReadWholeFile(kept).bytes == original.bytes) {
            return kept;
        }
        kept = name + QStringLiteral(".bad") + QString::number(n);
    }
    // The copy is as private as the notebook: it takes the mode of the pair's text file.
    const QString tree = TreeFileName(QString());
    // "Notepad.tree" leads to "Notepad.text"; a name without the ".tree" ending stands for itself.
    const QString pairText = name.endsWith(tree)
                                 ? TextFileName(name.chopped(tree.size())) : name;
    const QString writeError = WholeFile::WriteWholeFile(
        kept, original.bytes, QFileInfo::exists(pairText) ? pairText : name);
    if (!writeError.isEmpty()) {
        if (error)
            *error = writeError;
        return {};
    }
    return kept;
}

QString KeepGuessedFile(const QString &name, const TextFile::ReadResult &read)
{
    using TextFile::Guess;
    QString guessed;
    switch (read.guess) {
    // These two return no message and make no copy.
    case Guess::None:
    case Guess::Binary:
        return {};
    case Guess::CodePage:
        guessed = StorageText::GuessedCodePage().arg(name, read.encoding);
        break;
    case Guess::StrayBytes:
        guessed = StorageText::GuessedStrayBytes().arg(name).arg(read.strayBytes).arg(
            TextFile::SingleByteCodePage());
        break;
    case Guess::NulBytes:
        guessed = StorageText::GuessedNulBytes().arg(name);
        break;
    case Guess::Utf16WithoutMark:
        guessed = StorageText::GuessedUtf16().arg(
            name, read.encoding == TextFile::Utf16LeEncoding ? QStringLiteral("UTF-16 LE")
                                                              : QStringLiteral("UTF-16 BE"));
        break;
    }
    QString error;
    const QString kept = KeepAside(name, &error);
    // A failed copy is told only in the message; the caller gets no separate sign of it.
    if (kept.isEmpty())
        return guessed + QLatin1Char('\n') + StorageText::OriginalNotKept().arg(error, name);
    return guessed + QLatin1Char('\n') + StorageText::OriginalKept().arg(kept);
}

TreeLoad LoadTreeFile(const QString &name)
{
    TreeLoad load;
    // Without a file the defaults hold: the window keeps its nodes, nothing is said, and nothing
    // protects the name from a save.
    if (!IsFile(name))
        return load;
    const TreeFile::ReadResult read = TreeFile::ReadTreeFile(name);
    if (read.errorLine == 0 && !read.error.isEmpty()) {
        load.protectReason = StorageText::TreeUnreadable().arg(name, read.error);
        load.message = load.protectReason;
        return load;
    }
    load.replaceNodes = true;
    load.nodes = read.nodes;
    if (read.clean)
        return load;
    // The tree holds what could be read. The complete file is kept under another name
    // before any save can overwrite it.
    const QString what = read.errorLine > 0
                             ? StorageText::TreeReadPartly().arg(name).arg(read.errorLine)
                             : StorageText::TreeReadInexactly().arg(name);
    QString error;
    const QString kept = KeepAside(name, &error);
    if (kept.isEmpty()) {
        // Protection is set only when the copy failed; once a copy exists, overwriting the file
        // loses nothing.
        load.protectReason = what;
        load.message = what + StorageText::TreeNotKept().arg(error);
    } else {
        load.message = what + StorageText::OriginalKept().arg(kept);
    }
    return load;
}

namespace {

// Writes the file form of `storedText` into `file`: around the changed stretch from the
// bytes of text file `name`, when they allow it, otherwise encoded whole. `places` are
// those of the file now and receive those of the file written.
QString writeTextFile(WholeFile::PendingWrite &file, const QString &name,
                      const TextFile::TextPieces &storedText,
                      const std::optional<ChangedStretch> &changed, TextFile::FilePlaces &places,
                      QByteArray *encoded, SaveResult *spliced)
{
    if (changed) {
        QFile old(name);
        if (old.open(QIODevice::ReadOnly)) {
            const QByteArray start = old.read(16);
            const qint64 size = old.size();
            old.close();
            // Only the first bytes and the size of the old file are needed to decide on a splice.
            // When none is possible, control falls through to the whole encoding.
            if (std::optional<TextFile::Splice> splice =
                    TextFile::SpliceTextFile(storedText, changed->from, changed->to,
                                             changed->oldTo, start, size, places)) {
                places = std::move(splice->places);
                // The splice is recorded for the caller while `encoded` stays null, which SavePair
                // reads as "bytes not known whole".
                spliced->spliceHead = splice->headBytes;
                spliced->spliceTailFrom = splice->tailFrom;
                spliced->spliceOldSize = size;
                spliced->spliceMiddle = splice->middle;
                // An error here is returned as it is; the whole encoding is not tried after it.
                return file.writeSpliced(name, size, splice->headBytes, splice->middle,
                                         splice->tailFrom);
            }
        }
    }
    // Places known from the old file do not hold for a file encoded anew.
    places = {};
    QString holder;
    *encoded = TextFile::EncodeTextFile(storedText.read(0, storedText.length, holder));
    return file.write(*encoded);
}

} // namespace

SaveResult SavePair(const QString &textName, QStringView storedText,
                    const QString &treeName, const QList<TreeFile::Node> &nodes,
                    bool writeTree, bool writeText, std::optional<ChangedStretch> changed,
                    TextFile::FilePlaces *places, const QString &modeOf)
{
    return SavePair(textName, TextFile::PiecesOf(storedText), treeName, nodes, writeTree,
                    writeText, changed, places, modeOf);
}

SaveResult SavePair(const QString &textName, const TextFile::TextPieces &storedText,
                    const QString &treeName, const QList<TreeFile::Node> &nodes,
                    bool writeTree, bool writeText, std::optional<ChangedStretch> changed,
                    TextFile::FilePlaces *places, const QString &modeOf)
{
    // Both files are written whole and flushed to the disk before either replaces its
    // old version; the two renames are then one commit (PairCommit), so that no end of
    // the program at any moment leaves a mixed pair (one file new, the other old).
    // The old tree is kept in memory so a failed second rename can put it back.
    WholeFile::ReadResult previousTree;
    std::optional<WholeFile::PendingWrite> tree;
    SaveResult done;
    if (writeTree) {
        previousTree = WholeFile::ReadWholeFile(treeName);
        // An old tree that cannot be read could not be put back later, so the save stops before
        // anything is written.
        if (!previousTree.error.isEmpty())
            return {treeName, previousTree.error};
        QByteArray bytes = TreeFile::SerializeTree(nodes);
        // A tree file that already holds these bytes is left alone.
        if (!previousTree.exists || previousTree.bytes != bytes) {
            tree.emplace(treeName, modeOf);
            const QString error = tree->write(bytes);
            if (!error.isEmpty())
                return {treeName, error};
        }
        // These fields are set ahead of the commit, but `done` is returned only on success; each
        // failure returns a fresh result.
        done.treeWritten = tree.has_value();
        done.treeKnown = true;
        done.tree = std::move(bytes);
    }
    if (!writeText) {
        // With the text left out there is no pair to keep together, so the tree is committed
        // alone, or nothing is done when its bytes were the same.
        const QString error = tree ? tree->commit() : QString();
        return error.isEmpty() ? done : SaveResult{treeName, error};
    }
    WholeFile::PendingWrite text(textName, modeOf);
    // The save works on a copy, so a failed one leaves the caller's places describing the file
    // still on disk.
    TextFile::FilePlaces written = places ? *places : TextFile::FilePlaces();
    const QString textError =
        writeTextFile(text, textName, storedText, changed, written, &done.text, &done);
    if (!textError.isEmpty())
        return {textName, textError};
    done.textWritten = true;
    done.textKnown = !done.text.isNull();

    QList<WholeFile::PendingWrite *> writes;
    // The tree must come first: after a failure, a `committed` count above 0 is taken to mean that
    // the tree was replaced and the text was not.
    if (tree)
        writes << &*tree;
    writes << &text;
    int committed = 0;
    const QString commitError =
        PairCommit::Commit(PairCommit::RecordName(textName), writes, &committed);
    if (commitError.isEmpty()) {
        if (places)
            *places = std::move(written);
        return done;
    }
    // Nothing was replaced, so there is nothing to restore.
    if (committed == 0)
        return {tree ? treeName : textName, commitError};
    // The tree was replaced, the text was not: put the tree file back as it was, its old
    // bytes or no file at all.
    QString restoreError;
    if (!previousTree.exists)
        restoreError = QFile::remove(treeName) ? QString() : StorageText::WriteRefused();
    else
        restoreError = WholeFile::WriteWholeFile(treeName, previousTree.bytes);
    // When the restore fails too, both causes are reported, since the tree file may then no longer
    // match the text.
    if (!restoreError.isEmpty())
        return {textName, commitError + QStringLiteral("; ") + treeName + QStringLiteral(": ")
                              + restoreError};
    return {textName, commitError};
}

TextEdit EditBetween(QByteArrayView before, QByteArrayView after)
{
    const TextFile::ReadResult first = TextFile::DecodeText(before);
    const TextFile::ReadResult second = TextFile::DecodeText(after);
    // The empty result has `from` at -1, which callers must check before using the other fields.
    if (!first.error.isEmpty() || !second.error.isEmpty() || first.encoding != second.encoding
        || StandIns::For(first.text).active() || StandIns::For(second.text).active()) {
        return {};
    }
    return EditBetweenTexts(first.text, second.text);
}

TextEdit EditBetweenTexts(QStringView a, QStringView b)
{
    // Example: "one\ntwo\nsix" becomes "one\nten\nsix". The equal start is 5 units and the equal
    // end 4, so `from` is 5, "wo" is removed and "en" inserted. The touched lines are [4, 7),
    // which is "two".
    const qsizetype shorter = std::min(a.size(), b.size());
    const qsizetype head =
        std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin();
    // The end may use only what the start left of the shorter text. From "aa" to "aaa" the start
    // takes 2 units and the end 0, giving "a" inserted at 2; an end of 2 would make `removed`
    // negative.
    const qsizetype tail =
        std::mismatch(a.rbegin(), a.rbegin() + (shorter - head), b.rbegin()).first - a.rbegin();
    TextEdit edit;
    edit.from = head;
    edit.removed = a.size() - head - tail;
    edit.removedText = a.sliced(head, edit.removed).toString();
    edit.inserted = b.sliced(head, b.size() - head - tail).toString();
    edit.before = a.size();
    // On the first line lastIndexOf gives -1, and adding 1 makes that the start of the text.
    edit.linesFrom = head == 0 ? 0 : a.first(head).lastIndexOf(u'\n') + 1;
    // The search begins after the removed stretch, so breaks inside it do not end the range early.
    const qsizetype end = a.indexOf(u'\n', head + edit.removed);
    edit.linesEnd = end < 0 ? a.size() : end;
    return edit;
}

} // namespace NotebookFiles
