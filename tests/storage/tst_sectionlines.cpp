#include "storage/ui/sectionlines.h"

#include "storage/notebookfiles.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "tests/randomedits.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// The section list read afresh from the whole text.
QStringList sectionList(const QTextDocument *document)
{
    return NotebookFiles::SectionList(DocumentText(document));
}

} // namespace

class TestSectionLines : public QObject
{
    Q_OBJECT

private slots:
    void followsRandomEdits_data();
    void followsRandomEdits();
    void followsTyping();
};

void TestSectionLines::followsRandomEdits_data()
{
    QTest::addColumn<bool>("withLayout");
    QTest::newRow("editor's document") << true;
    QTest::newRow("document without layout") << false;
}

// Whatever the edits, and however many come between two reads, the list is the one
// read from the whole text: short and long header lines (longer than a kept head),
// soft line breaks, section signs inside lines, lines joined and split.
void TestSectionLines::followsRandomEdits()
{
    QFETCH(bool, withLayout);
    QPlainTextEdit editor;
    QTextDocument bare;
    QTextDocument *document = withLayout ? editor.document() : &bare;
    const QString longTitle = QStringLiteral(u"Dlhý\u00A0názov ") + QString(60, u'x');
    document->setPlainText(prefix + "1 Obsah\nprvy riadok\n" + prefix + "2 " + longTitle
                           + "\ntext\n");
    NotebookDocument notebook(document);
    const SectionLines &lines = notebook.sectionLines();
    QCOMPARE(lines.lines(), sectionList(document));

    const QStringList pieces = {"a", "\n", QStringLiteral(u"\u2028"), prefix,
                                prefix + "7 Kratky\n", "\n" + prefix + "8 " + longTitle + "\n",
                                QStringLiteral(u"\u00A7"), "x\ny", "",
                                prefix + "5 Nove\n" + prefix + "6 " + longTitle};
    QRandomGenerator random(777);
    for (int step = 0; step < 800; ++step) {
        RandomEdits::apply(document, random, pieces);
        if (random.bounded(3) == 0)
            QCOMPARE(lines.lines(), sectionList(document));
    }
    QCOMPARE(lines.lines(), sectionList(document));
    QVERIFY(lines.lines().size() > 2);
}

void TestSectionLines::followsTyping()
{
    QPlainTextEdit editor;
    editor.setPlainText(prefix + "1 Obsah\nriadok\n" + prefix + "2 Druhy\nkoniec");
    NotebookDocument notebook(editor.document());
    const SectionLines &lines = notebook.sectionLines();
    QCOMPARE(lines.lines(), QStringList({prefix + "1 Obsah", prefix + "2 Druhy"}));

    // Typed into a header, its line is read again.
    editor.moveCursor(QTextCursor::Start);
    editor.moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClicks(&editor, "ok");
    QCOMPARE(lines.lines(), QStringList({prefix + "1 Obsahok", prefix + "2 Druhy"}));

    // A soft line break ends the line there.
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(lines.lines(), QStringList({prefix + "1 Obsaho", prefix + "2 Druhy"}));

    // The second header joined to the line above is no header any more, and split off
    // again it is one.
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(DocumentText(editor.document()).indexOf(prefix + "2")));
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(lines.lines(), QStringList({prefix + "1 Obsaho"}));
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(lines.lines(), QStringList({prefix + "1 Obsaho", prefix + "2 Druhy"}));
    QCOMPARE(lines.lines(), sectionList(editor.document()));
}

QTEST_MAIN(TestSectionLines)
#include "tst_sectionlines.moc"
