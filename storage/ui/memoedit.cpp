#include "storage/ui/memoedit.h"

#include "storage/diskstate.h"
#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editorcaret.h"
#include "storage/ui/editorfill.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/workprogress.h"
#include "text/textutils.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextBlock>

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
    TextFile::ReadResult read = TextFile::ReadTextFile(name);
    if (!read.error.isEmpty() || !read.exists) {
        LastError = read.error;
        return LoadResult::Failed;
    }
    LoadNotice = NotebookFiles::KeepGuessedFile(name, read);
    if (TopicMemo)
        TopicMemo->clear();
    Encoding = read.encoding;
    EditorStandIns = StandIns::For(read.text);
    EditorStandIns.toEditor(read.text);
    // The places of a file that holds the plain form of the text let the first save
    // after the load read only near the edit (a count of the whole text, taken once here
    // where the text is at hand).
    TextFile::FilePlaces places;
    if (read.canonical && !EditorStandIns.active())
        places = TextFile::PlacesOf(read.text);
    read.text.prepend(prefix);
    // Reading and decoding take about a tenth of a load, filling the editor the rest.
    constexpr int ReadPercent = 10;
    if (progress)
        progress->report(ReadPercent);
    EditorFill::Fill(Memo, read.text, progress, ReadPercent, LoadedPercent);
    // The section signs are found in the text at hand, not in the filled editor.
    Notebook->addresses().reset(read.text);
    Notebook->noteLoaded(name, read.canonical, stamp, std::move(places));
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
