// Spell checking on the 50 MB notebook, each figure beside the same work with checking
// off, measured in the same run: the start-up, a screen checked and painted, a letter
// typed, a page scrolled.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/editingwiring.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/spellingwiring.h"
#include "editing/ui/notebookeditor.h"
#include "spelling/dictionaries.h"
#include "spelling/wordrules.h"
#include "spelling/ui/spellchecker.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <memory>

namespace {

constexpr int Runs = 5;
constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;
constexpr double FrameMs = 1000.0 / 60;
// The megabytes of generated text. main may replace the value from the first argument, and does so
// before the notebook is written and the labels are built.
int NotebookMegabytes = 50;

// Reaches only windows made afterwards; a window already open is switched through its menu action,
// as benchEditing does. The QSettings object is destroyed on return, which writes the value out
// before a window is started.
void setChecking(bool on)
{
    QSettings settings(SpellingWiring::settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("spelling/on"), on);
}

// A window shown with its first note, checking on or off as the settings say.
std::unique_ptr<MainForm> started()
{
    auto form = std::make_unique<MainForm>();
    form->resize(1280, 1000); // a full screen of lines
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "window not exposed\n");
    // Being exposed is not enough: the wait goes on until the notebook is shown, so a start-up
    // timed around this function includes loading up to the first note.
    while (!form->isNotebookShown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return form;
}

void waitForDictionaries(MainForm &form)
{
    while (form.editing()->spelling()->loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Starts a window three times with checking off and three times with it on, in turns, so that a
// slow spell of the machine falls on both sides. The fastest of each is reported.
void benchStartUp()
{
    // Lives outside the timed lambdas and is emptied after each start. Otherwise the assignment
    // inside the next timing would also destroy the previous window and count that time.
    std::unique_ptr<MainForm> kept;
    double onMs = 1e9;
    double offMs = 1e9;
    double readyMs = 1e9;
    for (int i = 0; i < 3; ++i) {
        setChecking(false);
        offMs = std::min(offMs, bench::fastestMs(1, [&] { kept = started(); }));
        kept.reset();
        setChecking(true);
        // Runs across both the start and the wait after it, so the dictionaries' figure contains
        // the start-up. A start of 400 ms followed by 150 ms of waiting gives 550 ms.
        QElapsedTimer sinceStart;
        sinceStart.start();
        onMs = std::min(onMs, bench::fastestMs(1, [&] { kept = started(); }));
        waitForDictionaries(*kept);
        readyMs = std::min(readyMs, sinceStart.nsecsElapsed() / 1e6);
        kept.reset();
    }
    const QByteArray mb = QByteArray::number(NotebookMegabytes) + " MB";
    bench::report(("start-up to first note, checking on, " + mb).constData(), onMs,
                  "the same, checking off", offMs);
    bench::report("dictionaries ready (opened aside)", readyMs, "start-up, checking off", offMs);
}

// The editor's caret near `share` of the text, at the start of a prose line.
void caretAt(QPlainTextEdit *editor, double share)
{
    QTextBlock block = editor->document()->findBlock(
        int(editor->document()->characterCount() * share));
    // Skips lines shorter than 40 characters and those beginning with a section sign, so the caret
    // lands in running prose.
    while (block.isValid() && (block.text().size() < 40 || block.text().startsWith(u'\u00A7')))
        block = block.next();
    QTextCursor cursor(block);
    // The caret ends behind the line's last character, so letters typed afterwards lengthen this
    // line.
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    // Handles the events the jump has queued now, so that they don't fall into the next timing.
    QCoreApplication::processEvents();
}

// Runs all its cases in one window, so each inherits the caret, text and kept verdicts of those
// before. The bad lines come last because they stay in the document.
void benchEditing()
{
    setChecking(true);
    std::unique_ptr<MainForm> form = started();
    waitForDictionaries(*form);
    QPlainTextEdit *editor = form->memText();
    SpellChecker *checker = form->editing()->spelling()->checker();
    QAction *toggle = form->menus()->action(MainMenus::Entry::Spelling);
    // Setting the state the action already has changes nothing. The events are run here so that
    // the work of switching stays outside the timings.
    const auto checking = [&](bool on) {
        toggle->setChecked(on);
        QCoreApplication::processEvents();
    };
    caretAt(editor, 0.6);

    // Every line shown checked anew and painted, in as many paints as it takes (each
    // checks for a few milliseconds): with every word looked up in Hunspell, and with
    // the words' verdicts kept (lines new to the screen, words seen before).
    const auto paintAll = [&] {
        // repaint() paints before it returns, unlike update(), so unfinished() tells what that
        // very paint has left over.
        editor->viewport()->repaint();
        while (checker->unfinished())
            editor->viewport()->repaint();
    };
    // Both calls are needed: clearing the verdicts sends the words back to Hunspell, and
    // checkAgain() makes the shown lines be checked anew. paintNewLines leaves out the first and
    // so finds the words known.
    const auto paintCold = [&] {
        checker->dictionaries()->clearVerdicts();
        checker->checkAgain();
        paintAll();
    };
    const auto paintFirstCold = [&] {
        checker->dictionaries()->clearVerdicts();
        checker->checkAgain();
        editor->viewport()->repaint();
    };
    const auto paintNewLines = [&] {
        checker->checkAgain();
        paintAll();
    };
    const auto paint = [&] { editor->viewport()->repaint(); };
    double coldMs = 1e9;
    double firstColdMs = 1e9;
    double newLinesMs = 1e9;
    double keptMs = 1e9;
    double plainMs = 1e9;
    // The order within a round matters: each timing relies on the state left by the one before.
    for (int i = 0; i < Runs; ++i) {
        checking(true);
        coldMs = std::min(coldMs, bench::fastestMs(1, paintCold));
        firstColdMs = std::min(firstColdMs, bench::fastestMs(1, paintFirstCold));
        // The first cold paint may stop partway. Finishing it untimed gives every shown word a
        // verdict before the new lines are timed.
        paintAll();
        newLinesMs = std::min(newLinesMs, bench::fastestMs(1, paintNewLines));
        keptMs = std::min(keptMs, bench::fastestMs(1, paint));
        checking(false);
        plainMs = std::min(plainMs, bench::fastestMs(1, paint));
    }
    checking(true);
    editor->viewport()->repaint();
    int shownWords = 0;
    int shownLines = 0;
    const auto *shown = qobject_cast<NotebookEditor *>(editor);
    // A line counts while its top is above the lower edge of the viewport, so one cut off at the
    // bottom is included. With a height of 900, a top at 890 counts and one at 900 does not.
    for (QTextBlock block = shown->firstShownBlock();
         block.isValid() && shown->shownBlockRect(block).top() < editor->viewport()->height();
         block = block.next()) {
        ++shownLines;
        shownWords += int(WordRules::WordsToCheck(block.text()).size());
    }
    std::printf("  on the screen: %d lines, %d words checked, %d marked\n", shownLines,
                shownWords, int(checker->paintedMarks().size()));
    bench::report("a screen checked, every word to Hunspell", coldMs,
                  "the screen painted, unchecked", plainMs);
    bench::report("  its first paint (a few ms of checking)", firstColdMs,
                  "the screen painted, unchecked", plainMs);
    bench::report("a screen of new lines checked, words seen", newLinesMs,
                  "the screen painted, unchecked", plainMs);
    bench::report("a screen painted, lines kept", keptMs, "the screen painted, unchecked",
                  plainMs);

    // A letter typed in prose, with its repaint.
    const auto type = [&] {
        QTest::keyClick(editor, Qt::Key_X);
        QCoreApplication::processEvents();
    };
    double typedOn = 1e9;
    double typedOff = 1e9;
    for (int i = 0; i < Runs; ++i) {
        checking(true);
        typedOn = std::min(typedOn, bench::fastestMs(1, type));
        checking(false);
        typedOff = std::min(typedOff, bench::fastestMs(1, type));
    }
    bench::report("a letter typed, checking on", typedOn, "the same, checking off", typedOff);
    bench::report("a letter typed, checking on", typedOn, "one frame at 60 Hz", FrameMs);

    // A page down into lines not checked before, with its repaint.
    const auto page = [&] {
        // Each call moves a page further, so the checked and unchecked turns show different pages
        // and no turn meets lines already checked by an earlier one.
        QTest::keyClick(editor, Qt::Key_PageDown);
        editor->viewport()->repaint();
        // With checking off, nothing is waited for and the page costs one repaint.
        while (checker->isEnabled() && checker->unfinished())
            editor->viewport()->repaint();
    };
    double pageOn = 1e9;
    double pageOff = 1e9;
    caretAt(editor, 0.3);
    for (int i = 0; i < Runs; ++i) {
        checking(true);
        pageOn = std::min(pageOn, bench::fastestMs(1, page));
        checking(false);
        pageOff = std::min(pageOff, bench::fastestMs(1, page));
    }
    bench::report("a page scrolled, checking on", pageOn, "the same, checking off", pageOff);
    bench::report("a page scrolled, checking on", pageOn, "one frame at 60 Hz", FrameMs);

    // Bad lines on the screen: one "word" of 10,000 letters, a binary-looking line and a
    // line of 5 MB, checked in bounded time (each line up to WordRules::MaxLineLength).
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    // The leading line break keeps the long word off the existing last line. The repeated piece
    // has 13 characters, so 5,242,880 / 13 gives 403,298 repeats, or 5,242,874 characters in one
    // line.
    end.insertText(QStringLiteral("\n") + QString(10000, u'x') + QStringLiteral("\n")
                   + QString::fromLatin1("\x01\x02\x03 binarne \x7F data\n")
                   + QStringLiteral("slovo chybaa ").repeated(5 * 1024 * 1024 / 13));
    editor->setTextCursor(end);
    end.movePosition(QTextCursor::StartOfBlock);
    // From the 5 MB line, two blocks up is the line of 10,000 letters; with the caret there, the
    // view starts among the bad lines instead of at the end of the last.
    end.movePosition(QTextCursor::PreviousBlock);
    end.movePosition(QTextCursor::PreviousBlock);
    editor->setTextCursor(end);
    editor->ensureCursorVisible();
    QCoreApplication::processEvents();
    double badOn = 1e9;
    double badOff = 1e9;
    for (int i = 0; i < Runs; ++i) {
        checking(true);
        badOn = std::min(badOn, bench::fastestMs(1, paintNewLines));
        checking(false);
        badOff = std::min(badOff, bench::fastestMs(1, paint));
    }
    bench::report("bad lines shown, checked and painted", badOn, "the same painted, unchecked",
                  badOff);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the user's settings stay as they are
    // Text that is no number gives 0 from atoi, which is raised to 1 like any negative size.
    if (argc > 1)
        NotebookMegabytes = std::max(1, atoi(argv[1]));
    QTemporaryDir dir;
    // The windows are given no path, so the directory must be set, and both files written, before
    // the first one starts.
    QDir::setCurrent(dir.path());
    bench::put(dir.filePath(QStringLiteral("Notepad.text")),
               NotebookGenerator::text(NotebookMegabytes * NotebookGenerator::OneMB, Seed));
    bench::put(dir.filePath(QStringLiteral("Notepad.tree")),
               NotebookGenerator::tree(TreeNodes, Seed));
    benchStartUp();
    benchEditing();
    // Removes what setChecking wrote, once both benchmarks have destroyed their windows, so the
    // next run doesn't inherit the setting.
    QFile::remove(SpellingWiring::settingsFile());
    return 0;
}
