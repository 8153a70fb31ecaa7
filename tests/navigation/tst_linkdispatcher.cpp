/*
 * Feeds link texts to a LinkDispatcher over a small notebook in a real text editor and checks
 * which way each one goes: a target handed to the desktop, a topic name passed to a hook, a
 * selection made in the text, or nothing at all. A recording opener stands in for the desktop, so
 * no file or program is started. Each data row gets a new editor, opener and dispatcher, so the
 * caret starts at 0 and the recordings start empty. The data-driven tests check the expected
 * outcome and also that the other ones did not happen. The last test adds a second dispatcher with
 * a question callback and follows its answers over several clicks.
 */
#include "tree/desktopopener.h"
#include "navigation/ui/linkdispatcher.h"
#include "storage/ui/notebookdocument.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

// Records what would have been handed to the desktop.
class RecordingOpener : public DesktopOpener
{
public:
    // Keeps the targets in the order they were opened, spelled exactly as the dispatcher passed
    // them, which lets the tests tell "./calc.exe" from "calc.exe".
    void open(const QString &target) override { opened << target; }
    QStringList opened;
};

// Four units, the section sign and three hard spaces. The offsets in goesToText_data count on this
// length.
const QString Header = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// A notebook in which every searchable word of the links below occurs.
const QString Notebook = "Obsah\n  Kontakty ......:#2.1\n" + Header
                         + "2.1 Kontakty\nkapitola ReadMe.txt\nX\n";

} // namespace

class TestLinkDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each data row as well as before each plain test, so no row sees the
    // caret or the recordings of the one before it.
    void init();
    void cleanup();
    void opensTargets_data();
    void opensTargets();
    void fixedNodeTypesDoNothing_data();
    void fixedNodeTypesDoNothing();
    void topics_data();
    void topics();
    void goesToText_data();
    void goesToText();
    void programsRunOnlyWhenAllowed();

private:
    QPlainTextEdit *m_memo = nullptr;
    NotebookDocument *m_notebook = nullptr;
    RecordingOpener *m_opener = nullptr;
    LinkDispatcher *m_dispatcher = nullptr;
    QStringList m_topics;
};

void TestLinkDispatcher::init()
{
    m_memo = new QPlainTextEdit;
    m_memo->setPlainText(Notebook);
    m_opener = new RecordingOpener;
    m_notebook = new NotebookDocument(m_memo->document(), m_memo);
    m_dispatcher = new LinkDispatcher(m_memo, *m_notebook, m_opener);
    m_topics.clear();
    // The hook writes to m_topics of this object, which outlives each dispatcher.
    m_dispatcher->setTopicHook([this](const QString &name) { m_topics << name; });
}

void TestLinkDispatcher::cleanup()
{
    // The dispatcher goes first because it was given the editor, the notebook and the opener and
    // must not outlive them.
    delete m_dispatcher;
    delete m_opener;
    delete m_memo;
}

void TestLinkDispatcher::opensTargets_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");

    QTest::newRow("caption and file") << "Navod:ReadMe.txt" << "ReadMe.txt";
    QTest::newRow("whole web address") << "Stranka:http://example.sk/a/b.html"
                                       << "http://example.sk/a/b.html";
    QTest::newRow("FTP in capitals") << "Subory:FTP://ftp.example.sk/pub"
                                     << "FTP://ftp.example.sk/pub";
    QTest::newRow("http split and joined") << "http://example.sk/a/b#cast"
                                           << "http://example.sk/a/b#cast";
    QTest::newRow("www") << "WWW:www.example.sk" << "HTTP://www.example.sk";
    QTest::newRow("www already with scheme") << "www:http://example.sk" << "http://example.sk";
    QTest::newRow("MAILTO") << "MAILTO:jan@example.sk" << "mailto:jan@example.sk";
    QTest::newRow("email") << "email:jan@example.sk" << "mailto:jan@example.sk";
    QTest::newRow("E-Mail") << "E-Mail:jan@example.sk" << "mailto:jan@example.sk";
    QTest::newRow("Mail") << "Mail:jan@example.sk" << "mailto:jan@example.sk";
    QTest::newRow("tFile node") << "Dokument|iDefault|tFile:C:/Docs/a.txt" << "C:/Docs/a.txt";
    QTest::newRow("tDefault node") << "Dokument|iDefault|tDefault:C:/Docs/a.txt"
                                   << "C:/Docs/a.txt";
    // An empty second column means that nothing may be opened.
    QTest::newRow("tDir node") << "Dokument|iDefault|tDir:C:/Docs" << "";
    QTest::newRow("anchor and target: only the target") << "Navod:ReadMe.txt#kapitola"
                                                        << "ReadMe.txt";
    // Spaces become "%20" in a web address only. The local path in the next row must keep its
    // spaces, or the file would not be found under its name.
    QTest::newRow("// and spaces") << "Web:http://example.sk/moje stranky/a b.html"
                                   << "http://example.sk/moje%20stranky/a%20b.html";
    QTest::newRow("local path with spaces") << "Navod:moje poznamky/zoznam uloh.txt"
                                            << "moje poznamky/zoznam uloh.txt";
}

void TestLinkDispatcher::opensTargets()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);

    // Puts the caret at 0, so that the position check after the click proves that the text was not
    // searched.
    m_memo->moveCursor(QTextCursor::Start);
    m_dispatcher->OpenLink(link);
    QCOMPARE(m_opener->opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // A link that leaves the notebook neither searches the text nor shows a topic.
    QCOMPARE(m_memo->textCursor().position(), 0);
    QVERIFY(!m_memo->textCursor().hasSelection());
    QVERIFY(m_topics.isEmpty());
    QCOMPARE(m_dispatcher->CurrentLink(), LinkCodec::ParseLink(link));
}

void TestLinkDispatcher::fixedNodeTypesDoNothing_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : {"tHome", "tNode", "tLeafNode", "tEmpty", "tThisComp", "tDisk",
                             "tDir", "tDirUp"}) {
        QTest::newRow(type) << QString::fromLatin1(type);
    }
}

void TestLinkDispatcher::fixedNodeTypesDoNothing()
{
    QFETCH(QString, type);
    // Each type is tried with a file target, a text anchor, a topic anchor and nothing. For tHome
    // the first link is "X|iDefault|tHome:ReadMe.txt". The type has to win over all four, while
    // CurrentLink still takes the new link.
    for (const char *rest : {":ReadMe.txt", ":#kapitola", ":#[Adresar]", ":"}) {
        const QString link = "X|iDefault|" + type + QString::fromLatin1(rest);
        m_dispatcher->OpenLink(link);
        QVERIFY(m_opener->opened.isEmpty());
        QVERIFY(m_topics.isEmpty());
        QCOMPARE(m_memo->textCursor().position(), 0);
        QCOMPARE(m_dispatcher->CurrentLink(), LinkCodec::ParseLink(link));
    }
}

void TestLinkDispatcher::topics_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("topic");

    QTest::newRow("anchor starting with [") << "Adresy:#[Adresar]" << "[Adresar]";
    // "kapitola" does occur in the notebook, so a caret still at 0 shows that the topic in front
    // took precedence over the anchor.
    QTest::newRow("topic in front") << "[Adresar]   Adresy:#kapitola" << "[Adresar]";
    QTest::newRow("topic node") << "Adresy|iDefault|tTopic:#[Adresar]" << "[Adresar]";
}

void TestLinkDispatcher::topics()
{
    QFETCH(QString, link);
    QFETCH(QString, topic);

    m_dispatcher->OpenLink(link);
    QCOMPARE(m_topics, QStringList{topic});
    QCOMPARE(m_dispatcher->CurrentLink().Topic, topic);
    QVERIFY(m_opener->opened.isEmpty());
    QCOMPARE(m_memo->textCursor().position(), 0); // the text was not searched
}

void TestLinkDispatcher::goesToText_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selFrom");
    QTest::addColumn<int>("selTo");

    const int header = int(Notebook.indexOf(Header));
    QTest::newRow("section address") << "Kontakty:#" + Header + "2.1" << 0 << header
                                     << header + 7;
    QTest::newRow("caption only") << "kontakty" << 0 << 8 << 16;
    // The caret stands at 8, right where the first "Kontakty" starts. The search must pass over
    // that one and select the title in the header, whatever the letter case.
    QTest::newRow("caption only, next occurrence") << "KONTAKTY" << 8 << header + 8
                                                   << header + 16;
    QTest::newRow("anchor text") << "Navod:#kapitola" << 0 << header + 17 << header + 25;
    // The caret starts at 3 instead of 0, so a jump to the start of the text would be noticed too.
    QTest::newRow("caption missing: nothing moves") << "Nikde" << 3 << 3 << 3;
}

void TestLinkDispatcher::goesToText()
{
    QFETCH(QString, link);
    QFETCH(int, caret);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);

    QTextCursor cursor(m_memo->document());
    cursor.setPosition(caret);
    m_memo->setTextCursor(cursor);
    m_dispatcher->OpenLink(link);
    QCOMPARE(m_memo->textCursor().selectionStart(), selFrom);
    QCOMPARE(m_memo->textCursor().selectionEnd(), selTo);
    QVERIFY(m_opener->opened.isEmpty());
    QVERIFY(m_topics.isEmpty());
}

void TestLinkDispatcher::programsRunOnlyWhenAllowed()
{
    // A dispatcher without a question never runs a program; documents open.
    m_dispatcher->OpenLink(u"Kalkulačka:calc.exe"_qs);
    m_dispatcher->OpenLink(u"Navod:ReadMe.txt");
    QCOMPARE(m_opener->opened, QStringList{"ReadMe.txt"});

    // One answer for each question expected. A third question would call takeFirst on an empty
    // list, which QList does not allow.
    QList<Answer> answers = {Answer::No, Answer::Yes};
    QStringList asked;
    LinkDispatcher asking(m_memo, *m_notebook, m_opener, [&](const QString &caption, const QString &text) {
        // Only the first line of the question is kept, so the rest of its wording can change
        // without breaking the test.
        asked << caption + ": " + text.section(u'\n', 0, 0);
        return answers.takeFirst();
    });
    // The question names the program by its absolute path in native form, so "calc.exe" and
    // "./calc.exe" lead to the same question.
    const QString program =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath("calc.exe"));
    const QString question = u"Spustiť program?: Spustiť „"_qs + program + u"“?"_qs;
    m_opener->opened.clear();
    asking.OpenLink(u"Kalkulačka:calc.exe"_qs);
    QCOMPARE(asked, QStringList{question});
    QVERIFY(m_opener->opened.isEmpty());
    // A refusal is not remembered, so the question comes again. This time the answer is Yes, and
    // the target is opened as the link spells it.
    asking.OpenLink(u"Kalkulačka:./calc.exe"_qs); // the same file
    QCOMPARE(asked, QStringList({question, question}));
    QCOMPARE(m_opener->opened, QStringList{"./calc.exe"});

    // Allowed: it runs without a question, but never on a mere move through the tree.
    asking.OpenLink(u"Kalkulačka:calc.exe"_qs);
    // With false as the second argument the program stays closed although it was allowed a moment
    // ago, while the document in the next call still opens. The final list therefore holds
    // "calc.exe" once.
    asking.OpenLink(u"Kalkulačka:calc.exe"_qs, false);
    asking.OpenLink(u"Navod:ReadMe.txt", false);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(m_opener->opened, QStringList({"./calc.exe", "calc.exe", "ReadMe.txt"}));
}

// The tests create a QPlainTextEdit, a widget, so they need the application object that this macro
// sets up.
QTEST_MAIN(TestLinkDispatcher)
#include "tst_linkdispatcher.moc"
