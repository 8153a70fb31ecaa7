#include "app/mainform.h"
#include "app/panels/topicpanel.h"
#include "editing/ui/editorinput.h"
#include "editing/ui/notebookeditor.h"

#include "tests/app/scripteddialogs.h"
#include "tests/testfiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QString nbsp = QStringLiteral(u"\u00A0");
const QString rule(42, QChar(0x00AF));
// Characters the editor's document cannot hold as they are: the program keeps them.
const QString lineSeparator = QStringLiteral(u"\u2028");
const QString paragraphSeparator = QStringLiteral(u"\u2029");
const QString nonCharacters = QStringLiteral(u"\uFDD0\uFDD1");

const QString header2 = prefix + "2 Druha";
const QString specialLine = "Riadok\ts tabom, pevna" + nbsp + "medzera, " + lineSeparator
                            + "riadok, " + paragraphSeparator + "odsek " + nonCharacters + ".";

// The notebook's text, lines ended by '\n'.
QString notebookText()
{
    return prefix + "0 O programe\nO programe.\n\n"
           + prefix + "1 Obsah\n  Druha....:#2\n\n"
           + header2 + "\n" + rule + "\n" + specialLine + "\n\n"
           + prefix + "3 Tretia\nText.\n";
}

QByteArray fileBytes(const QString &text)
{
    return QString(text).replace("\n", "\r\n").toUtf8();
}

// The stored-form text that copy must give for a selection, as the file would hold it.
QString asFileText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).replace("\r\n", "\n");
}

// An input that writes down the keys and clicks offered to it and takes the key it is
// given.
class RecordingInput : public QObject, public EditorInput
{
public:
    RecordingInput(const QString &name, QStringList &log, int takenKey = 0)
        : m_name(name)
        , m_log(log)
        , m_takenKey(takenKey)
    {
    }

    bool keyPress(QKeyEvent *event) override
    {
        m_log.append(m_name + " press " + event->text());
        return event->key() == m_takenKey;
    }
    bool keyRelease(QKeyEvent *event) override
    {
        m_log.append(m_name + " release " + event->text());
        return false;
    }
    bool mousePress(QMouseEvent *) override
    {
        m_log.append(m_name + " click");
        return false;
    }

private:
    QString m_name;
    QStringList &m_log;
    int m_takenKey = 0;
};

// The protected createMimeDataFromSelection, as a drag of the selection takes it.
class DragSource : public NotebookEditor
{
public:
    using NotebookEditor::createMimeDataFromSelection;
};

} // namespace

class TestNotebookEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cutAndPasteMovesSectionExactly();
    void copyGivesStoredText_data();
    void copyGivesStoredText();
    void pasteFromOtherProgram();
    void dragAndDropCarriesTextExactly();
    void inputsAreOfferedEventsInTheirOrder();

private:
    NotebookEditor *editor() const { return m_form->pnlTopic()->memText(); }
    // The caret to the start of the first line that starts with `start`.
    void caretToLine(const QString &start);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void saveAndCompare(const QString &text);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

void TestNotebookEditor::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    TestFiles::writeBytes("Notepad.text", fileBytes(notebookText()));
    TestFiles::writeBytes("Notepad.tree", fileBytes("O programe:#" + prefix + "0\n"
                                                    "Druha:#" + prefix + "2\n"));
    TestFiles::writeBytes("Notepad.bmp", "BM");
    QGuiApplication::clipboard()->clear();
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
}

void TestNotebookEditor::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestNotebookEditor::caretToLine(const QString &start)
{
    QTextBlock block = editor()->document()->begin();
    while (block.isValid() && !block.text().startsWith(start))
        block = block.next();
    QVERIFY2(block.isValid(), qPrintable(start));
    editor()->setTextCursor(QTextCursor(block));
    QTest::keyClick(editor(), Qt::Key_Home); // the section at the caret is read again
    QVERIFY(!editor()->isReadOnly());
}

void TestNotebookEditor::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(editor(), key, modifiers);
}

// Saves with Ctrl+S, compares the file with `text` byte for byte, then reads the
// notebook again and saves it once more: the bytes stay the same.
void TestNotebookEditor::saveAndCompare(const QString &text)
{
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), fileBytes(text));

    m_form.reset();
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    editor()->setFocus();
    caretToLine(prefix + "3");
    QTest::keyClicks(editor(), "x");
    key(Qt::Key_Backspace);
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), fileBytes(text));
}

void TestNotebookEditor::cutAndPasteMovesSectionExactly()
{
    // The header with its rule, cut and pasted at the end: the section moves whole.
    caretToLine(header2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);

    const QString moved = header2 + "\n" + rule + "\n";
    saveAndCompare(QString(notebookText()).remove(moved) + moved);
    QVERIFY(m_form->cbTopicList().items.contains(header2));
}

void TestNotebookEditor::copyGivesStoredText_data()
{
    QTest::addColumn<QString>("line");   // the line selected; empty for Ctrl+A
    QTest::addColumn<bool>("whole");      // the whole line with its line break, or its text

    QTest::newRow("whole notebook") << QString() << false;
    QTest::newRow("header line") << header2 << false;
    QTest::newRow("line with tab and separators") << specialLine << true;
}

void TestNotebookEditor::copyGivesStoredText()
{
    QFETCH(QString, line);
    QFETCH(bool, whole);

    QString expected;
    if (line.isEmpty()) {
        key(Qt::Key_A, Qt::ControlModifier);
        expected = m_form->readOnlyPrefix() + asFileText(TestFiles::readBytes("Notepad.text"));
    } else {
        caretToLine(line.left(6));
        if (whole)
            key(Qt::Key_Down, Qt::ShiftModifier);
        else
            key(Qt::Key_End, Qt::ShiftModifier);
        expected = whole ? line + "\n" : line;
    }
    key(Qt::Key_C, Qt::ControlModifier);

    // Other programs get the text as the file holds it, hard spaces and all.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), expected);
    QCOMPARE(QString::fromUtf8(data->data(NotebookEditor::TextMimeType)), expected);
}

void TestNotebookEditor::pasteFromOtherProgram()
{
    // Another program's text: its line breaks become the notebook's; hard spaces, tabs and
    // the separators of Unicode stay as they are.
    const QString pasted = "b" + nbsp + "c\td" + paragraphSeparator + "e" + lineSeparator + "f";
    QGuiApplication::clipboard()->setText("a\r\n" + pasted + "\rg");
    caretToLine("Text.");
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor()->textCursor().block().text(), "g");

    // One step undoes the whole paste.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->textCursor().block().text(), "Text.");
    QCOMPARE(editor()->textCursor().block().next().text(), QString());

    key(Qt::Key_V, Qt::ControlModifier);
    saveAndCompare(QString(notebookText()).replace("Text.", "Text.a\n" + pasted + "\ng"));
}

void TestNotebookEditor::dragAndDropCarriesTextExactly()
{
    // The line with the characters the document cannot hold, dragged below the last line.
    caretToLine("Riadok");
    key(Qt::Key_Down, Qt::ShiftModifier);
    std::unique_ptr<QMimeData> dragged(
        (editor()->*(&DragSource::createMimeDataFromSelection))());
    QVERIFY(dragged);

    caretToLine("Text.");
    key(Qt::Key_Down);
    QWidget *viewport = editor()->viewport();
    const QPoint at = editor()->cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());

    saveAndCompare(notebookText() + specialLine + "\n");
}

void TestNotebookEditor::inputsAreOfferedEventsInTheirOrder()
{
    NotebookEditor editor;
    QStringList log;
    RecordingInput first(QStringLiteral("first"), log, Qt::Key_Y);
    auto second = std::make_unique<RecordingInput>(QStringLiteral("second"), log);
    editor.setInputs({&first, second.get()});

    // Each input in its order, then the editor's own handling.
    QTest::keyClick(&editor, Qt::Key_X);
    QCOMPARE(log, QStringList({"first press x", "second press x", "first release x",
                               "second release x"}));
    QCOMPARE(editor.toPlainText(), "x");

    // A key the first input takes goes no further.
    log.clear();
    QTest::keyClick(&editor, Qt::Key_Y);
    QCOMPARE(log, QStringList({"first press y", "first release y", "second release y"}));
    QCOMPARE(editor.toPlainText(), "x");

    // Clicks come through the viewport; an input destroyed leaves the list.
    log.clear();
    QTest::mousePress(editor.viewport(), Qt::LeftButton);
    QCOMPARE(log, QStringList({"first click", "second click"}));
    second.reset();
    log.clear();
    QTest::keyClick(&editor, Qt::Key_Z);
    QCOMPARE(log, QStringList({"first press z", "first release z"}));
    QCOMPARE(editor.toPlainText(), "xz");
}

QTEST_MAIN(TestNotebookEditor)
#include "tst_notebookeditor.moc"
