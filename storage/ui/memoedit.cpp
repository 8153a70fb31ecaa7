#include "storage/ui/memoedit.h"

#include "storage/diskstate.h"
#include "storage/notebookfiles.h"
#include "storage/piecequeue.h"
#include "storage/textfile.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editorcaret.h"
#include "storage/ui/editorfill.h"
#include "storage/ui/editortext.h"
#include "storage/ui/loadinginput.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/workprogress.h"
#include "text/textutils.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextBlock>

#include <chrono>
#include <future>

namespace {

// The directory part of a file name: up to and including its last separator or
// drive colon; "" when there is none.
QString directoryPart(const QString &name)
{
    qsizetype at = -1;
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        at = std::max(at, name.lastIndexOf(c));
    return name.left(at + 1);
}

// What a load reads and works out before the editor takes the text: the file's text in
// editor form behind `prefix`, with its stand-ins, and, for a file that holds the plain
// form of the text, its places, which let the first save after the load read only near
// the edit. Nothing in it touches the window, so it may run on a thread of its own.
struct ReadText
{
    TextFile::ReadResult read;
    StandIns standIns;
    TextFile::FilePlaces places;
};

// The lines of about this many bytes of the file that the text is handed over in while it
// is decoded.
constexpr qsizetype DecodedPieceBytes = 512 * 1024;

// With `pieces`, a text that is plainly UTF-8 is handed over to them as it is decoded
// (pieces.whole() says whether all of it came so).
ReadText readText(const QString &name, const QString &prefix, PieceQueue *pieces = nullptr)
{
    ReadText text;
    bool inPieces = false;
    if (pieces) {
        // A text holding characters the editor cannot hold goes in only whole, with
        // stand-ins chosen for all of it.
        const auto take = [pieces](const QString &piece) {
            return !StandIns::For(piece).active() && pieces->push(piece);
        };
        text.read =
            TextFile::ReadTextFileInPieces(name, DecodedPieceBytes, take, prefix, inPieces);
        pieces->finish(inPieces);
    } else {
        text.read = TextFile::ReadTextFile(name);
    }
    if (!text.read.error.isEmpty() || !text.read.exists)
        return text;
    if (inPieces) {
        if (text.read.canonical)
            text.places = TextFile::PlacesOf(QStringView(text.read.text).sliced(prefix.size()));
        return text;
    }
    text.standIns = StandIns::For(text.read.text);
    text.standIns.toEditor(text.read.text);
    if (text.read.canonical && !text.standIns.active())
        text.places = TextFile::PlacesOf(text.read.text);
    // Not prepend(): that leaves room for the text to grow by half again.
    QString whole;
    whole.reserve(prefix.size() + text.read.text.size());
    whole.append(prefix).append(text.read.text);
    text.read.text = std::move(whole);
    return text;
}

// Enough of a file for the first screens of the text, read before the rest.
constexpr qsizetype FirstLinesBytes = 256 * 1024;

} // namespace

void TMemoEdit::ShowUnsavedText(QString text, const QString &prefix)
{
    EditorStandIns = StandIns::For(text);
    EditorStandIns.toEditor(text);
    EditorFill::Fill(Memo, prefix + text);
    Notebook->noteUnsaved();
}

TMemoEdit::LoadResult TMemoEdit::LoadTextFile(const QString &name, const QString &prefix,
                                              WorkProgress *progress)
{
    if (name == FileName)
        return LoadResult::SameFile;
    if (!QFileInfo(name).isFile())
        return LoadResult::Missing;
    // Taken before the bytes are read: a change after this moment makes it stale.
    const DiskState::Stamp stamp = DiskState::Of(name);
    LoadingInput *input = progress ? progress->input() : nullptr;
    // A window let in shows the file's first lines at once, in an editor that held
    // nothing; the rest goes in behind them.
    QString firstLines;
    if (input && Memo->document()->isEmpty()) {
        if (std::optional<QString> lines = TextFile::ReadFirstLines(name, FirstLinesBytes)) {
            firstLines = prefix + *lines;
            EditorFill::Fill(Memo, firstLines);
            input->firstLinesIn();
            Notebook->addresses().forget();
            input->yieldToWindow();
        }
    }
    // A text long enough to go in piece by piece goes in behind the first lines as it is
    // decoded, when it is plainly UTF-8.
    const bool inPieces = progress && progress->reporting();
    const bool asDecoded = input && inPieces && !firstLines.isEmpty();
    bool filled = false;
    ReadText text;
    if (input) {
        PieceQueue pieces;
        auto reading = std::async(std::launch::async, readText, name, prefix,
                                  asDecoded ? &pieces : nullptr);
        if (asDecoded) {
            filled = EditorFill::FillAsTaken(Memo, pieces, QStringView(firstLines).sliced(
                                                               prefix.size()),
                                             QFileInfo(name).size(), *progress, 0, LoadedPercent);
        }
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            input->yieldToWindow();
        text = reading.get();
    } else {
        text = readText(name, prefix);
    }
    TextFile::ReadResult &read = text.read;
    if (!read.error.isEmpty() || !read.exists) {
        if (!firstLines.isEmpty()) {
            Memo->clear();
            Notebook->addresses().reset({});
        }
        LastError = read.error;
        return LoadResult::Failed;
    }
    LoadNotice = NotebookFiles::KeepGuessedFile(name, read);
    if (TopicMemo)
        TopicMemo->clear();
    Encoding = read.encoding;
    EditorStandIns = text.standIns;
    // The first lines shown stay when the whole text begins with them, as it does unless
    // the rest of the file changed how it is read, and when the text is long enough to go
    // in piece by piece: a shorter one goes in at once, quicker and with less memory than
    // in pieces, the view put back where it was. Pieces decoded that did not make the whole
    // text go first.
    qsizetype shown = firstLines.size();
    if (!filled) {
        if (asDecoded)
            EditorFill::KeepFirst(Memo, firstLines.size());
        // Reading and decoding take about a third of a load, filling the editor the rest.
        constexpr int ReadPercent = 30;
        if (progress)
            progress->report(ReadPercent);
        shown = inPieces && read.text.startsWith(firstLines) ? firstLines.size() : 0;
        EditorFill::Fill(Memo, read.text, progress, ReadPercent, LoadedPercent, shown);
    }
    Notebook->noteLoaded(name, read.text, read.canonical, stamp, std::move(text.places));
    // Whatever the window draws before the load is over shows the place it ends at.
    if (input && shown == 0)
        input->firstLinesIn();
    Directory = directoryPart(name);
    FileName = name;
    if (TopicList) {
        TopicList->items.clear();
        TopicList->text.clear();
    }
    return LoadResult::Loaded;
}

int TMemoEdit::FindTopicLine(const QString &bracketedName)
{
    for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(bracketedName)) {
            EditorCaret::CaretToLineColumn(Memo, 0, block.blockNumber());
            return block.blockNumber();
        }
    }
    return 0;
}

T_Topic TMemoEdit::ExtractTopic(const QString &name)
{
    T_Topic topic;
    QString bracketed = name;
    if (!bracketed.startsWith(QLatin1Char('[')))
        bracketed.prepend(QLatin1Char('['));
    if (!bracketed.endsWith(QLatin1Char(']')))
        bracketed.append(QLatin1Char(']'));

    const int index = FindTopicLine(bracketed);
    const QTextBlock headerBlock = Memo->document()->findBlockByNumber(index);
    QString rest = headerBlock.text();
    const QString head = TextUtils::CutFirst(u"]", rest) + QLatin1Char(']');
    if (head != bracketed)
        return topic;

    topic.Header = headerBlock.text();
    topic.Name = bracketed;
    for (QTextBlock block = headerBlock.next(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(QLatin1Char('[')))
            break;
        // The empty block after the text's last line break is no line of its own.
        if (!block.next().isValid() && block.text().isEmpty())
            break;
        topic.Body += block.text() + QLatin1Char('\n');
    }

    // Caret to the end and back brings the header line to the top of the view.
    const int start = headerBlock.position();
    QTextCursor cursor = Memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    Memo->setTextCursor(cursor);
    Memo->ensureCursorVisible();
    cursor.setPosition(start);
    cursor.setPosition(start + int(bracketed.size()), QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
    Memo->ensureCursorVisible();
    return topic;
}

void TMemoEdit::OpenTopic(const QString &name)
{
    CurrentTopic = ExtractTopic(name);
    if (TopicMemo)
        *TopicMemo = CurrentTopic.Body;
}
