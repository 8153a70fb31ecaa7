// The program's own start: the window first, the notebook once the window is on the
// screen, and the progress of a long load or save in the window's title.
#include "app/afterfirstpaint.h"
#include "app/frame/titlebar.h"
#include "app/mainform.h"
#include "app/panels/topicpanel.h"
#include "storage/defaultnotebook.h"
#include "storage/textfile.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "text/notebooktext.h"
#include "tree/ui/contenttreeview.h"

#include "notebookgenerator.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QTextBlock>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

#include <functional>
#include <memory>

using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

const QString UsualTitle = QStringLiteral("Tarn - Notepad");

// Large enough for its load and save to show their progress.
QByteArray largeNotebook()
{
    static const QByteArray bytes = NotebookGenerator::text(9 * NotebookGenerator::OneMB, 7);
    return bytes;
}

// Short enough to go into the editor at once, long enough for its first lines to be
// shown before the rest.
QByteArray mediumNotebook()
{
    static const QByteArray bytes = NotebookGenerator::text(2 * NotebookGenerator::OneMB, 7);
    return bytes;
}

// The texts the title label showed on the screen, in order, each once in a row.
class PaintedTitles : public QObject
{
public:
    explicit PaintedTitles(QLabel *label)
        : m_label(label)
    {
        label->installEventFilter(this);
    }
    QStringList texts;

    // The progress texts of one kind of work: their percentages in order.
    QList<int> percents(const QString &work) const
    {
        const QRegularExpression form(QRegularExpression::escape(UsualTitle) + QStringLiteral(" \\(")
                                      + work + QStringLiteral(" (\\d+) %\\)"));
        QList<int> found;
        for (const QString &text : texts) {
            if (const QRegularExpressionMatch match = form.match(text); match.hasMatch())
                found << match.captured(1).toInt();
        }
        return found;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint
            && (texts.isEmpty() || texts.last() != m_label->text())) {
            texts << m_label->text();
        }
        return false;
    }

private:
    QLabel *m_label = nullptr;
};

// What the window shows of its notebook.
struct Shown
{
    QString text;
    int caret = -1;
    QString noteTitle;
    QString windowTitle;
    QString currentTreeItem;
    bool undoAvailable = false;
    bool modified = false;
    bool operator==(const Shown &) const = default;
};

Shown shownBy(MainForm &form)
{
    QPlainTextEdit *editor = form.memText();
    return {DocumentText(editor->document()),
            editor->textCursor().position(),
            form.pnlTopic()->lblNoteTitle()->text(),
            form.pnlTitle()->lblApplTitle()->text(),
            form.tvCntText()->currentIndex().data().toString(),
            editor->document()->isUndoAvailable(),
            editor->document()->isModified()};
}

// The line at the top of the text's view.
QString topLine(QPlainTextEdit *editor)
{
    return editor->cursorForPosition(QPoint(2, 2)).block().text();
}

// What the editor showed the first time it painted some text, and work to do then, as
// soon as the window takes input again.
class FirstTextPaint : public QObject
{
public:
    FirstTextPaint(MainForm &form, std::function<void()> then = {})
        : m_form(form)
        , m_then(std::move(then))
    {
        form.memText()->viewport()->installEventFilter(this);
    }

    bool painted = false;
    bool whileLoading = false;
    qsizetype units = 0;
    QString top;
    QString noteTitle;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QPlainTextEdit *editor = m_form.memText();
        if (event->type() != QEvent::Paint || painted || editor->document()->isEmpty())
            return false;
        painted = true;
        whileLoading = !m_form.isNotebookShown();
        units = editor->document()->characterCount();
        top = topLine(editor);
        noteTitle = m_form.pnlTopic()->lblNoteTitle()->text();
        if (m_then)
            QMetaObject::invokeMethod(this, m_then, Qt::QueuedConnection);
        watched->removeEventFilter(this);
        return false;
    }

private:
    MainForm &m_form;
    std::function<void()> m_then;
};

bool isNondecreasing(const QList<int> &values)
{
    return std::is_sorted(values.begin(), values.end());
}

} // namespace

class TestNotebookStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void notebookGoesInOnceTheWindowIsShown_data();
    void notebookGoesInOnceTheWindowIsShown();
    void inputDuringTheLoadWaitsForIt_data();
    void inputDuringTheLoadWaitsForIt();
    void keysTypedDuringTheLoadFollowTheRecoveryQuestion();
    void longSaveShowsItsProgress();
    void failedLoadStillTellsWhy();
    void fileReplacedAfterItsFirstLinesWereShown();
    void windowClosedBeforeTheLoadWritesNothing();

private:
    std::unique_ptr<MainForm> showLater();
    static bool waitUntilShown(MainForm &form);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
};

void TestNotebookStart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
}

void TestNotebookStart::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

std::unique_ptr<MainForm> TestNotebookStart::showLater()
{
    return std::make_unique<MainForm>(&m_dialogs, nullptr, nullptr,
                                      MainForm::NotebookStart::WhenShown);
}

bool TestNotebookStart::waitUntilShown(MainForm &form)
{
    return QTest::qWaitFor([&form] { return form.isNotebookShown(); }, 20000);
}

void TestNotebookStart::notebookGoesInOnceTheWindowIsShown_data()
{
    // 0: the built-in notebook.
    QTest::addColumn<int>("megabytes");
    // Put in at the start of a line in the middle of the notebook.
    QTest::addColumn<QByteArray>("farIn");
    QTest::newRow("built-in notebook") << 0 << QByteArray();
    // Its first lines are shown first; the rest then goes in at once.
    QTest::newRow("2 MB notebook") << 2 << QByteArray();
    // The rest goes in piece by piece as it is decoded, showing its progress.
    QTest::newRow("large notebook") << 9 << QByteArray();
    // Pieces of the rest went in before the text turned out to need reading whole.
    QTest::newRow("large notebook, a byte not UTF-8 far in") << 9 << QByteArray("\xE8");
    QTest::newRow("large notebook, a line separator far in")
        << 9 << QByteArray("\xE2\x80\xA8");
}

void TestNotebookStart::notebookGoesInOnceTheWindowIsShown()
{
    QFETCH(int, megabytes);
    QFETCH(QByteArray, farIn);
    const bool large = megabytes > 8;
    if (megabytes > 0) {
        QByteArray notebook = large ? largeNotebook() : mediumNotebook();
        notebook.insert(notebook.indexOf('\n', notebook.size() / 2) + 1, farIn);
        writeBytes("Notepad.text", notebook);
        writeBytes("Notepad.tree", NotebookGenerator::tree(500, 7));
    }
    // The window made the usual way, loaded in its constructor, is what the later start
    // must show too.
    Shown expected;
    QString expectedTop;
    {
        MainForm reference(&m_dialogs);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        QVERIFY(reference.isNotebookShown());
        expected = shownBy(reference);
        expectedTop = topLine(reference.memText());
    }
    // What the load tells of how it read the file is told again by the later start.
    const QStringList expectedMessages = std::exchange(m_dialogs.messages, {});
    QCOMPARE(expectedMessages.isEmpty(), !farIn.startsWith('\xE8'));
    QCOMPARE(expected.windowTitle, UsualTitle);
    QVERIFY(expected.text.size() > (megabytes > 0 ? megabytes * 500'000 : 10'000));

    auto form = showLater();
    QCOMPARE(form->memText()->document()->characterCount(), 1);
    QVERIFY(!form->isNotebookShown());
    PaintedTitles painted(form->pnlTitle()->lblApplTitle());
    FirstTextPaint firstText(*form);
    form->show();
    QVERIFY(waitUntilShown(*form));
    QCOMPARE(shownBy(*form), expected);
    QCOMPARE(topLine(form->memText()), expectedTop);
    QCOMPARE(form->memText()->document()->blockCount(), expected.text.count(u'\n') + 1);
    QCOMPARE(m_dialogs.messages, expectedMessages);

    // A notebook of some size shows its first lines while the rest is read; any notebook
    // shows its text first where the finished start shows it, section title and all.
    QVERIFY(firstText.painted);
    if (megabytes > 0) {
        QVERIFY(firstText.whileLoading);
        QVERIFY(firstText.units < expected.text.size());
    }
    QVERIFY2(expectedTop.startsWith(NotebookText::HeaderPrefix), qPrintable(expectedTop));
    QCOMPARE(firstText.top, expectedTop);
    QCOMPARE(firstText.noteTitle, expected.noteTitle);

    // The window was on the screen, saying that it loads, before the notebook went in;
    // the title counts up and is the usual one again at the end.
    const QList<int> percents = painted.percents(QStringLiteral(u"načítava sa"));
    QVERIFY2(!percents.isEmpty() && percents.first() == 0, qPrintable(painted.texts.join('|')));
    QVERIFY(isNondecreasing(percents));
    if (large) {
        QVERIFY2(std::any_of(percents.begin(), percents.end(),
                             [](int percent) { return percent > 10 && percent < 100; }),
                 qPrintable(painted.texts.join('|')));
    }
    QCOMPARE(painted.texts.last(), UsualTitle);
    QCOMPARE(form->windowTitle(), UsualTitle);
}

enum class Input { Keys, Click, Wheel, Close };

void TestNotebookStart::inputDuringTheLoadWaitsForIt_data()
{
    QTest::addColumn<Input>("input");
    // Large enough to go in piece by piece, or not (its first lines then replaced at once).
    QTest::addColumn<bool>("large");
    QTest::newRow("keys: Ctrl+End, letters, Ctrl+S") << Input::Keys << true;
    QTest::newRow("click into the text") << Input::Click << true;
    QTest::newRow("mouse wheel over the text") << Input::Wheel << true;
    QTest::newRow("window closed") << Input::Close << true;
    QTest::newRow("keys, 2 MB notebook") << Input::Keys << false;
    QTest::newRow("mouse wheel, 2 MB notebook") << Input::Wheel << false;
}

void TestNotebookStart::inputDuringTheLoadWaitsForIt()
{
    QFETCH(Input, input);
    QFETCH(bool, large);
    const QByteArray notebook = large ? largeNotebook() : mediumNotebook();
    writeBytes("Notepad.text", notebook);
    auto form = showLater();
    QPlainTextEdit *editor = form->memText();
    QWidget *view = editor->viewport();
    // A place on the fifth line of the text's view, in the window's coordinates.
    const QPoint inView(40, editor->fontMetrics().height() * 9 / 2);
    const auto inWindow = [&] { return view->mapTo(form.get(), inView); };

    // What the window did with the input while the notebook was still loading.
    struct During
    {
        bool loading = false;
        int unitsBefore = 0;
        int unitsAfter = 0;
        int caretBefore = -1;
        int caretAfter = -1;
        int scrolledBy = 0;
        int scrolledTo = 0;
        bool visible = false;
    } during;
    FirstTextPaint firstText(*form, [&] {
        QWindow *window = form->windowHandle();
        during.loading = !form->isNotebookShown();
        during.unitsBefore = editor->document()->characterCount();
        during.caretBefore = editor->textCursor().position();
        const int scrollBefore = editor->verticalScrollBar()->value();
        switch (input) {
        case Input::Keys:
            QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
            for (const char letter : {'x', 'y', 'z'})
                QTest::keyClick(window, letter);
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            break;
        case Input::Click:
            QTest::mouseClick(window, Qt::LeftButton, {}, inWindow());
            break;
        case Input::Wheel: {
            const QPoint at = inWindow();
            QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, -3 * 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
            break;
        }
        case Input::Close:
            window->close();
            break;
        }
        during.unitsAfter = editor->document()->characterCount();
        during.caretAfter = editor->textCursor().position();
        during.scrolledTo = editor->verticalScrollBar()->value();
        during.scrolledBy = during.scrolledTo - scrollBefore;
        during.visible = form->isVisible();
    });
    form->show();
    QVERIFY(waitUntilShown(*form));
    QVERIFY(during.loading);
    QVERIFY(m_dialogs.messages.isEmpty());
    const QString prefix = form->readOnlyPrefix();

    if (input == Input::Wheel) {
        // Scrolling works at once, and the text stays where it was scrolled to.
        QVERIFY(during.scrolledBy > 0);
        QCOMPARE(editor->verticalScrollBar()->value(), during.scrolledTo);
        QCOMPARE(editor->textCursor().position(), during.caretBefore);
        return;
    }
    // Anything else waits: nothing moved or changed in the half-loaded text.
    QCOMPARE(during.unitsAfter, during.unitsBefore);
    QCOMPARE(during.caretAfter, during.caretBefore);
    QCOMPARE(during.scrolledBy, 0);
    QVERIFY(during.visible);
    switch (input) {
    case Input::Keys: {
        // The keys went, in order, to the whole text: the letters at its very end, and
        // the save wrote them after all of it.
        const QString text = DocumentText(editor->document());
        QCOMPARE(text.size(), prefix.size() + TextFile::DecodeText(notebook).text.size() + 3);
        QVERIFY(text.endsWith(QStringLiteral("\nxyz")));
        QCOMPARE(readBytes("Notepad.text"), notebook + "xyz");
        QVERIFY(!form->pnlTopic()->notebook()->isModified());
        break;
    }
    case Input::Click:
        // The click put the caret where it was made, in the view as it was then.
        QVERIFY(editor->textCursor().position() != during.caretBefore);
        QCOMPARE(editor->textCursor().position(), editor->cursorForPosition(inView).position());
        break;
    case Input::Close:
        // The window closed once the notebook was in, and its close saved all of it.
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(readBytes("Notepad.text"), notebook);
        break;
    case Input::Wheel:
        break;
    }
}

void TestNotebookStart::keysTypedDuringTheLoadFollowTheRecoveryQuestion()
{
    // An earlier run left unsaved changes: the start asks about them once the notebook
    // is in, and the answer (take them) replaces the text.
    const QByteArray notebook = largeNotebook();
    const QByteArray recovered = notebook + "recovered line\r\n";
    const QByteArray tree = NotebookGenerator::tree(500, 7);
    TestFiles::writeNotebookAndNewerCopy(notebook, tree, recovered, tree);
    auto form = showLater();
    QPlainTextEdit *editor = form->memText();
    bool typedWhileLoading = false;
    FirstTextPaint firstText(*form, [&] {
        typedWhileLoading = !form->isNotebookShown();
        QTest::keyClick(form->windowHandle(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(form->windowHandle(), 'q');
    });
    QString textWhileAsked;
    m_dialogs.whileAsking = [&](QWidget *) {
        textWhileAsked = DocumentText(editor->document());
    };
    form->show();
    QVERIFY(waitUntilShown(*form));
    QVERIFY(typedWhileLoading);
    QCOMPARE(m_dialogs.questions.size(), 1);

    // The question came before the keys: they reached neither the text it was asked
    // about nor the answer, and went to the end of the text the answer gave.
    const QString prefix = form->readOnlyPrefix();
    QCOMPARE(textWhileAsked, prefix + TextFile::DecodeText(notebook).text);
    QCOMPARE(DocumentText(editor->document()),
             prefix + TextFile::DecodeText(recovered).text + u'q');
}

void TestNotebookStart::longSaveShowsItsProgress()
{
    writeBytes("Notepad.text", largeNotebook());
    auto form = showLater();
    form->show();
    QVERIFY(waitUntilShown(*form));
    PaintedTitles painted(form->pnlTitle()->lblApplTitle());

    form->memText()->setFocus();
    QTest::keyClick(form->memText(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->memText(), QStringLiteral("x"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);

    const QList<int> percents = painted.percents(QStringLiteral(u"ukladá sa"));
    QVERIFY2(!percents.isEmpty() && percents.first() == 0, qPrintable(painted.texts.join('|')));
    QVERIFY(isNondecreasing(percents));
    QCOMPARE(painted.texts.last(), UsualTitle);
    QCOMPARE(form->windowTitle(), UsualTitle);
    QVERIFY(m_dialogs.messages.isEmpty());

    const QString stored =
        DocumentText(form->memText()->document()).mid(form->readOnlyPrefix().size());
    QVERIFY(stored.endsWith(u'x'));
    // The file's last line ends with a line break, as every saved notebook's does.
    QCOMPARE(TextFile::ReadTextFile("Notepad.text").text, stored + u'\n');
}

void TestNotebookStart::failedLoadStillTellsWhy()
{
    // Too large and too full of NUL bytes to be a notebook: the read refuses it.
    const QByteArray binary(17 * NotebookGenerator::OneMB, '\0');
    writeBytes("Notepad.text", binary);
    auto form = showLater();
    PaintedTitles painted(form->pnlTitle()->lblApplTitle());
    form->show();
    QVERIFY(waitUntilShown(*form));

    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages.first().contains("Notepad.text"),
             qPrintable(m_dialogs.messages.first()));
    QVERIFY(!painted.percents(QStringLiteral(u"načítava sa")).isEmpty());
    QCOMPARE(painted.texts.last(), UsualTitle);
    // The window shows the built-in notebook, and closing it leaves the file alone.
    QVERIFY(DocumentText(form->memText()->document())
                .endsWith(TextFile::DecodeText(DefaultNotebook::text()).text));
    m_dialogs.closeAnyway = true;
    QVERIFY(form->close());
    QCOMPARE(m_dialogs.closeReasons.size(), 1);
    QCOMPARE(readBytes("Notepad.text"), binary);
}

namespace {

// Calls `then` when the editor first paints some text, right there.
class AtFirstTextPaint : public QObject
{
public:
    AtFirstTextPaint(QPlainTextEdit *editor, std::function<void()> then)
        : m_editor(editor)
        , m_then(std::move(then))
    {
        editor->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_editor->document()->isEmpty()) {
            watched->removeEventFilter(this);
            m_then();
        }
        return false;
    }

private:
    QPlainTextEdit *m_editor;
    std::function<void()> m_then;
};

} // namespace

// Another program replaces the file while its first lines are on the screen: the text read
// after them begins otherwise, and the window ends up with the new file's text alone.
void TestNotebookStart::fileReplacedAfterItsFirstLinesWereShown()
{
    writeBytes("Notepad.text", largeNotebook());
    QByteArray replaced = largeNotebook();
    replaced.insert(0, "Nový prvý riadok\r\n");
    auto form = showLater();
    AtFirstTextPaint replace(form->memText(), [&replaced] {
        writeBytes("Notepad.new", replaced);
        QVERIFY(QFile::remove("Notepad.text") && QFile::rename("Notepad.new", "Notepad.text"));
    });
    form->show();
    QVERIFY(waitUntilShown(*form));

    const QTextDocument *document = form->memText()->document();
    const QString text = TextFile::DecodeText(replaced).text;
    QCOMPARE(DocumentText(document), form->readOnlyPrefix() + text);
    QCOMPARE(document->blockCount(), (form->readOnlyPrefix() + text).count(u'\n') + 1);
}

void TestNotebookStart::windowClosedBeforeTheLoadWritesNothing()
{
    // Line feeds alone: any save would write the file anew with CR LF.
    QByteArray lineFeeds = DefaultNotebook::text();
    lineFeeds.replace("\r\n", "\n");
    writeBytes("Notepad.text", lineFeeds);

    auto form = showLater();
    // The session ends before the window is even shown, then the window is closed at
    // once: the notebook was never in it, so nothing of it is written.
    form->endSession();
    form->show();
    QVERIFY(form->close());
    QTest::qWait(2 * AfterFirstPaint::LongestWaitMs);
    QVERIFY(!form->isNotebookShown());
    QCOMPARE(form->memText()->document()->characterCount(), 1);
    QCOMPARE(readBytes("Notepad.text"), lineFeeds);
    QVERIFY(!QFile::exists("Notepad.tree"));
}

QTEST_MAIN(TestNotebookStart)
#include "tst_notebookstart.moc"
