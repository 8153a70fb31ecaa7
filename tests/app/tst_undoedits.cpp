// Undo and redo in the window, by their keys, after the edits a user makes near the top and
// near the end of a notebook: after every key the copies the notebook's document keeps of
// the text (the whole text, the places of the section signs, the header lines) are what
// the editor shows, and Ctrl+S writes the bytes of that text, which a new window reads back.
#include "app/mainform.h"
#include "editing/ui/linkform.h"
#include "editing/ui/newnotecommand.h"
#include "app/editingwiring.h"
#include "notebookgenerator.h"
#include "storage/textfile.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editortext.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/sectionlines.h"

#include "scripteddialogs.h"
#include "typetext.h"
#include "tests/testfiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

enum class Edit { NewNote, Word, Paste, DeleteAcrossHeader };

// The notebook the window opens: generated sections with header lines, about 400 kB.
constexpr qint64 NotebookBytes = 400 * 1024;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestUndoEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keptCopiesFollowUndoAndRedo_data();
    void keptCopiesFollowUndoAndRedo();

private:
    void start();
    QPlainTextEdit *editor() const { return m_form->memText(); }
    QString text() const { return DocumentText(editor()->document()); }
    // Puts the caret at the start of the first line of an ordinary section at `fraction`
    // of the text, as a click there would, and returns where it is.
    int caretNear(double fraction);
    void edit(Edit edit);
    // Every copy the document keeps is the text the editor has.
    void verifyCopies(const QString &step);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

void TestUndoEdits::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
    TestFiles::writeBytes("Notepad.text", NotebookGenerator::text(NotebookBytes, 7));
    TestFiles::writeBytes("Notepad.tree", NotebookGenerator::tree(200, 7));
    start();
}

void TestUndoEdits::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestUndoEdits::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_VERIFY(editor()->document()->characterCount() > NotebookBytes / 2);
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
}

int TestUndoEdits::caretNear(double fraction)
{
    QTextDocument *document = editor()->document();
    QTextBlock block = document->findBlock(int(document->characterCount() * fraction));
    // The line below the next header and rule: prose of an ordinary section.
    while (block.isValid() && !block.text().startsWith(u'\u00A7'))
        block = block.next();
    block = block.next().next();
    QTextCursor cursor(block);
    editor()->setTextCursor(cursor);
    QTest::keyClick(editor(), Qt::Key_Shift); // a key release reads the section
    return cursor.position();
}

void TestUndoEdits::edit(Edit edit)
{
    QPlainTextEdit *memo = editor();
    switch (edit) {
    case Edit::NewNote: {
        LinkForm *form = m_form->editing()->newNote()->FormLink();
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [form, poll] {
            if (form->isVisible() && form->edtTitle()->hasFocus()) {
                QTest::keyClicks(form->edtTitle(), "Nova vec");
                QTest::mouseClick(form->btnOk(), Qt::LeftButton);
            } else {
                QTimer::singleShot(10, *poll);
            }
        };
        QTimer::singleShot(0, *poll);
        QTest::keyClick(memo, Qt::Key_N, Qt::ControlModifier);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        memo->setFocus();
        break;
    }
    case Edit::Word:
        TestKeys::typeText(memo, QStringLiteral(u"slovo\u00A0\u00A7 "));
        break;
    case Edit::Paste:
        QGuiApplication::clipboard()->setText(
            QStringLiteral(u"vlo\u017Een\u00E9\n\u00A7 12 Riadok\n\nkoniec "));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        break;
    case Edit::DeleteAcrossHeader: {
        // From the line above a header to two lines below it.
        QTextBlock block = memo->textCursor().block();
        while (block.isValid() && !block.text().startsWith(u'\u00A7'))
            block = block.next();
        QTextCursor cursor(block.previous());
        cursor.movePosition(QTextCursor::EndOfBlock);
        memo->setTextCursor(cursor);
        QTest::keyClick(memo, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(memo, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(memo->textCursor().selectedText().contains(u'\u00A7'));
        QTest::keyClick(memo, Qt::Key_Delete);
        break;
    }
    }
}

void TestUndoEdits::verifyCopies(const QString &step)
{
    const QByteArray where = step.toUtf8();
    NotebookDocument &notebook = *m_form->editorState().Notebook;
    QTextDocument *document = editor()->document();
    const QString now = text();
    QVERIFY2(notebook.text().text() == now, where);

    // A fresh set of views, read from the document as it is now.
    EditorText freshText(document);
    AddressIndex freshAddresses(document, freshText);
    SectionLines freshLines(document, freshAddresses);
    const std::vector<AddressIndex::Entry> &kept = notebook.addresses().entries();
    const std::vector<AddressIndex::Entry> &read = freshAddresses.entries();
    QVERIFY2(kept.size() == read.size(), where);
    for (size_t i = 0; i < kept.size(); ++i) {
        QVERIFY2(kept[i].position == read[i].position, where);
        QVERIFY2(kept[i].before == read[i].before, where);
        QVERIFY2(kept[i].head == read[i].head, where);
    }
    QVERIFY2(notebook.sectionLines().lines() == freshLines.lines(), where);

    // The view's layout counts every line: a line laid out has the lines its layout has,
    // laid out from the line's text as it is now; one not laid out at least one.
    editor()->viewport()->repaint();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY2(block.isVisible() && block.lineCount() >= 1, where);
        const QTextLayout *layout = block.layout();
        if (layout && layout->lineCount() > 0) {
            QVERIFY2(block.lineCount() == layout->lineCount(), where);
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            QVERIFY2(last.textStart() + last.textLength() == block.length() - 1, where);
        }
    }
}

void TestUndoEdits::keptCopiesFollowUndoAndRedo_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<double>("place");
    // Z is an undo, Y a redo, each by its keys in the editor.
    QTest::addColumn<QString>("keys");

    const struct
    {
        const char *name;
        Edit edit;
    } edits[] = {{"new note", Edit::NewNote},
                 {"typed word", Edit::Word},
                 {"paste", Edit::Paste},
                 {"deletion across a header", Edit::DeleteAcrossHeader}};
    const struct
    {
        const char *name;
        double place;
    } places[] = {{"near the top", 0.05}, {"near the end", 0.95}};
    const struct
    {
        const char *name;
        const char *keys;
    } sequences[] = {{"undone", "Z"}, {"undone, redone", "ZY"}, {"undone twice", "ZYZ"}};
    for (const auto &e : edits) {
        for (const auto &p : places) {
            for (const auto &s : sequences) {
                QTest::addRow("%s %s, %s", e.name, p.name, s.name)
                    << e.edit << p.place << QString::fromLatin1(s.keys);
            }
        }
    }
}

void TestUndoEdits::keptCopiesFollowUndoAndRedo()
{
    QFETCH(Edit, edit);
    QFETCH(double, place);
    QFETCH(QString, keys);

    const QByteArray loaded = TestFiles::readBytes("Notepad.text");
    caretNear(place);
    QVERIFY(!editor()->isReadOnly());
    // The kept copies are in use, as they are once the window has looked anything up.
    verifyCopies(QStringLiteral("loaded"));
    const QString before = text();
    this->edit(edit);
    const QString after = text();
    QVERIFY(after != before);
    verifyCopies(QStringLiteral("edited"));

    for (qsizetype i = 0; i < keys.size(); ++i) {
        const bool undo = keys.at(i) == u'Z';
        // Redo is Ctrl+Y or Ctrl+Shift+Z, as the platform has it.
        QTest::keySequence(editor(), undo ? QKeySequence::Undo : QKeySequence::Redo);
        QCOMPARE(text(), undo ? before : after);
        verifyCopies(keys.first(i + 1));
    }

    // Saved by its key and read back by a new window: the bytes of the notebook's text
    // shown (the editor shows a read-only prefix in front of it).
    const QString shown = text();
    const QString &prefix = m_form->readOnlyPrefix();
    QVERIFY(shown.startsWith(prefix));
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = TestFiles::readBytes("Notepad.text");
    if (shown == before)
        QCOMPARE(saved, loaded);
    QCOMPARE(saved, TextFile::EncodeTextFile(QStringView(shown).sliced(prefix.size())));
    m_form.reset();
    start();
    QCOMPARE(text(), shown);
}

QTEST_MAIN(TestUndoEdits)
#include "tst_undoedits.moc"
