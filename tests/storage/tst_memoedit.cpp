/*
 * Checks loading a file into an editor, opening a topic within the loaded text, and placing and
 * reading the caret. TMemoEdit works through plain pointers to the editor, the notebook, the topic
 * memo and the topic list, which init() sets anew before each test. Loading fills the editor and
 * the file fields, while opening a topic reads the editor and fills the selection, the memo and
 * CurrentTopic.
 */
#include "storage/ui/editorcaret.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

using TestFiles::writeBytes;

namespace {

// Words behind the closing bracket belong neither to the topic's name nor to its body, and the
// last topic has no lines at all.
const QString topicText = QString::fromUtf8("intro\n"
                                            "[Pozn\xC3\xA1mky] a header\n"
                                            "first\n"
                                            "second\n"
                                            "[Other]\n"
                                            "x\n"
                                            "[Long name] here\n");
} // namespace

class TestMemoEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadReadsFileOnceBehindPrefix();
    void loadOfMissingFileChangesNothing();
    void openTopic_data();
    void openTopic();
    void caretToLineColumn_data();
    void caretToLineColumn();
    void caretLineIsTheShownLine();

private:
    QPlainTextEdit *m_editor = nullptr;
    QString m_topicMemo;
    HiddenCombo m_topicList;
    TMemoEdit m_state;
};

void TestMemoEdit::init()
{
    m_editor = new QPlainTextEdit;
    m_topicMemo.clear();
    m_topicList = {};
    // A fresh state drops the file name and topic of the previous test; it has to come before the
    // pointers, which it would clear.
    m_state = TMemoEdit();
    m_state.Memo = m_editor;
    // The editor is the notebook's parent and deletes it, so cleanup() deletes the editor alone.
    m_state.Notebook = new NotebookDocument(m_editor->document(), m_editor);
    m_state.TopicMemo = &m_topicMemo;
    m_state.TopicList = &m_topicList;
}

void TestMemoEdit::cleanup()
{
    delete m_editor;
}

void TestMemoEdit::loadReadsFileOnceBehindPrefix()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.text");
    writeBytes(name, "one\r\ntwo");
    // Leftovers that a successful load has to clear: a list item, its edit text and the modified
    // mark.
    m_topicList = {{"stale"}, "edit"};
    m_state.Notebook->setModified();

    QCOMPARE(m_state.LoadTextFile(name, "RO\n"), TMemoEdit::LoadResult::Loaded);
    // The prefix comes first, "\r\n" becomes "\n", and the last line gets the break it lacked in
    // the file.
    QCOMPARE(m_editor->toPlainText(), QString("RO\none\ntwo\n"));
    QCOMPARE(m_state.FileName, name);
    QCOMPARE(m_state.Directory, dir.path() + "/");
    QVERIFY(!m_state.Notebook->isModified());
    QVERIFY(m_topicList.items.isEmpty());
    QVERIFY(m_topicList.text.isEmpty());

    // The same name again is not read, even though the file changed.
    writeBytes(name, "changed\n");
    // The prefix is not put in a second time either.
    QCOMPARE(m_state.LoadTextFile(name, "RO\n"), TMemoEdit::LoadResult::SameFile);
    QCOMPARE(m_editor->toPlainText(), QString("RO\none\ntwo\n"));
}

void TestMemoEdit::loadOfMissingFileChangesNothing()
{
    QTemporaryDir dir;
    m_editor->setPlainText("kept");
    m_state.FileName = "before.text";
    m_state.Encoding = "utf8";
    // A directory of that name is no file either.
    QVERIFY(QDir(dir.path()).mkdir("dir.text"));
    // For both names the load must give up before it touches the text, the file name or the
    // encoding.
    for (const QString &name : {dir.filePath("missing.text"), dir.filePath("dir.text")}) {
        QCOMPARE(m_state.LoadTextFile(name), TMemoEdit::LoadResult::Missing);
        QCOMPARE(m_editor->toPlainText(), QString("kept"));
        QCOMPARE(m_state.FileName, QString("before.text"));
        QCOMPARE(m_state.Encoding, QString("utf8"));
    }
}

void TestMemoEdit::openTopic_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("body");

    const QString bracketed = QString::fromUtf8("[Pozn\xC3\xA1mky]");
    // Brackets are optional in the request, but the selection and CurrentTopic.Name have them. The
    // body starts below the header line and stops before "[Other]".
    QTest::newRow("bare name") << QString::fromUtf8("Pozn\xC3\xA1mky") << bracketed
                               << QString("first\nsecond\n");
    QTest::newRow("bracketed name") << bracketed << bracketed << QString("first\nsecond\n");
    QTest::newRow("last topic runs to the end") << "Long name" << "[Long name]" << QString();
    QTest::newRow("not found") << "Absent" << QString() << QString();
    // The whole text between the brackets must match, so "Long" does not find "[Long name]".
    QTest::newRow("header text before ] is longer") << "Long" << QString() << QString();
}

void TestMemoEdit::openTopic()
{
    QFETCH(QString, name);
    QFETCH(QString, selected);
    QFETCH(QString, body);

    m_editor->setPlainText(topicText);
    // Old text in the memo shows that a topic not found empties it as well.
    m_topicMemo = "stale";
    m_state.OpenTopic(name);
    QCOMPARE(m_editor->textCursor().selectedText(), selected);
    QCOMPARE(m_topicMemo, body);
    QCOMPARE(m_state.CurrentTopic.Body, body);
    QCOMPARE(m_state.CurrentTopic.Name, selected);
    QCOMPARE(m_editor->toPlainText(), topicText);
}

void TestMemoEdit::caretToLineColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");

    QTest::newRow("line 0") << 0 << 0 << 0;
    // Lines count from 0 and start at positions 0, 4 and 7 in "abc\nde\nfgh".
    QTest::newRow("start of line 2") << 0 << 2 << 7;
    QTest::newRow("inside line 1") << 1 << 1 << 5;
    // The column stops at the end of its own line, 4 + 2 = 6, and does not run on into the next.
    QTest::newRow("column past the end") << 99 << 1 << 6;
    // A line too far down becomes the last one, which starts at 7.
    QTest::newRow("line past the end") << 0 << 99 << 7;
}

void TestMemoEdit::caretToLineColumn()
{
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(int, position);

    m_editor->setPlainText("abc\nde\nfgh");
    EditorCaret::CaretToLineColumn(m_editor, column, line);
    QCOMPARE(m_editor->textCursor().position(), position);
    QVERIFY(!m_editor->textCursor().hasSelection());
}

void TestMemoEdit::caretLineIsTheShownLine()
{
    // Two letters make the parts of the long line distinguishable: a row from its end holds only
    // "b".
    m_editor->setPlainText("first\n" + QString(200, 'a') + QString(200, 'b') + "\nlast");
    m_editor->resize(300, 200);
    m_editor->show();
    // Rows depend on the real width of the editor, so it has to be on screen before they are read.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    EditorCaret::CaretToLineColumn(m_editor, 0, 2);
    QCOMPARE(EditorCaret::CaretLine(m_editor), QString("last"));

    // On a wrapped line, only its shown part.
    EditorCaret::CaretToLineColumn(m_editor, 399, 1);
    const QString shown = EditorCaret::CaretLine(m_editor);
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.size() < 400);
    QVERIFY(shown.endsWith('b'));
    QVERIFY(!shown.contains('a'));

    // Without wrapping the line is a single row, so the same caret now gives all 400 letters.
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QCOMPARE(EditorCaret::CaretLine(m_editor), QString(200, 'a') + QString(200, 'b'));
}

QTEST_MAIN(TestMemoEdit)
#include "tst_memoedit.moc"
