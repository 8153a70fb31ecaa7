/*
 * Checks that a navigator finds the section header nearest above the caret and shows its title in
 * a label. Each data row builds a notebook, puts the caret at the end, sets the title once,
 * optionally edits, then sets it again and compares. The last steps cover a caret with no header
 * above it.
 */
#include "navigation/ui/navigator.h"
#include "navigation/ui/linkdispatcher.h"
#include "storage/ui/notebookdocument.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

private slots:
    void findsSectionAboveCaret_data();
    void findsSectionAboveCaret();
};

void TestNavigator::findsSectionAboveCaret_data()
{
    QTest::addColumn<int>("linesBelowHeader");
    QTest::addColumn<bool>("editedFirst");

    // Short and long walks up, each with the editor's kept text current or just edited.
    QTest::newRow("short walk") << 3 << false;
    QTest::newRow("short walk after an edit") << 3 << true;
    QTest::newRow("long walk") << 2500 << false;
    QTest::newRow("long walk after an edit") << 2500 << true;
}

void TestNavigator::findsSectionAboveCaret()
{
    QFETCH(int, linesBelowHeader);
    QFETCH(bool, editedFirst);

    // The editor and label come first because the later objects take pointers to them, and locals
    // are destroyed in reverse order.
    QPlainTextEdit editor;
    QLabel title;
    NotebookDocument notebook(editor.document());
    LinkDispatcher dispatcher(&editor, notebook);
    Navigator navigator(&editor, notebook, &title, &dispatcher);
    QString text = prefix + "0 O programe\n" + prefix + "F1 Manuál\n";
    for (int i = 0; i < linesBelowHeader; ++i)
        text += "riadok\n";
    editor.setPlainText(prefix + "2 Poznámky\n" + text);
    editor.moveCursor(QTextCursor::End);
    navigator.SetTitle(Navigator::Move::ByUser);
    if (editedFirst)
        editor.textCursor().insertText("x");

    navigator.SetTitle(Navigator::Move::ByCommand);
    QCOMPARE(title.text(), QStringLiteral("Manuál"));
    QCOMPARE(navigator.LastExaminedLine, prefix + "F1 Manuál");
    QVERIFY(editor.isReadOnly());

    // Above every header the title stays; the first line stands for the header.
    editor.moveCursor(QTextCursor::Start);
    // Read-only mode blocks typing but not edits through a QTextCursor. The insertion carries the
    // caret past the new line, hence the second move to the start.
    editor.textCursor().insertText("úvod\n");
    editor.moveCursor(QTextCursor::Start);
    navigator.SetTitle(Navigator::Move::ByCommand);
    QCOMPARE(navigator.LastExaminedLine, QStringLiteral("úvod"));
    QCOMPARE(title.text(), QStringLiteral("Manuál"));
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
