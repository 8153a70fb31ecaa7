// The editing commands on a 50 MB notebook: Ctrl+Enter deep in the text beside inserting
// the same characters, the visible-hard-space view both ways beside one pass replacing
// every hard space in a string of the same size, and in the whole window a new note
// near the end beside the same insert and a section list rebuilt from the text, and
// Ctrl+Enter typed as a key.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/editingwiring.h"
#include "app/mainform.h"
#include "editing/newnote.h"
#include "editing/ui/newnotecommand.h"
#include "editing/ui/textcommands.h"
#include "navigation/history.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkcommands.h"
#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/ui/editortext.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "storage/wholefile.h"
#include "text/notebooktext.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <limits>

namespace {

constexpr int Runs = 9;

// Puts the caret at the end of the line at `fraction` of the text.
void caretAt(QPlainTextEdit &editor, double fraction)
{
    QTextCursor cursor(editor.document()->findBlock(
        int(editor.document()->characterCount() * fraction)));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
}

// Runs the case and its floor in turns, each after its own untimed preparation, so a
// busy machine slows both alike; the fastest of each is reported.
template<typename Prepare, typename Case, typename Floor, typename After = void (*)()>
void compare(const char *caseName, Prepare &&prepare, Case &&runCase, const char *floorName,
             Floor &&runFloor, After &&after = [] {})
{
    double caseMs = std::numeric_limits<double>::max();
    double floorMs = caseMs;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        floorMs = std::min(floorMs, bench::fastestMs(1, runFloor));
        after();
        prepare();
        caseMs = std::min(caseMs, bench::fastestMs(1, runCase));
        after();
    }
    bench::report(caseName, caseMs, floorName, floorMs);
}

// The commands in the whole window with the notebook loaded as the user opens it: every
// listener of the editor's changes (the kept text, the section places, the recovery
// copy, the section title, the history, the tree) takes its part.
void benchWindow(const QByteArray &bytes)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    WholeFile::WriteWholeFile(QStringLiteral("Notepad.text"), bytes);
    WholeFile::WriteWholeFile(QStringLiteral("Notepad.tree"), NotebookGenerator::tree(20000, 5));
    MainForm form;
    form.resize(1000, 700);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "window not exposed\n");
    QPlainTextEdit *editor = form.memText();
    QTextDocument *document = editor->document();
    if (document->characterCount() < bytes.size() / 2)
        std::fprintf(stderr, "notebook not loaded\n");
    editor->setFocus();
    const double frameMs = 1000.0 / 60;

    // The caret on a line at 95% of the text, the section read as after the user's
    // own move there (the key release refreshes what the move left stale).
    const auto caretNearEnd = [&] {
        caretAt(*editor, 0.95);
        QTest::keyClick(editor, Qt::Key_Shift);
        QCoreApplication::processEvents();
    };
    caretNearEnd();
    if (editor->isReadOnly())
        std::fprintf(stderr, "the section at 95%% is read-only\n");
    NewNoteCommand *newNote = form.editing()->newNote();
    const History &history = form.links()->history()->history();
    QString identifier;
    int added = 0;
    const auto note = [&] {
        const int line = editor->textCursor().blockNumber();
        const NewNoteCommand::Proposal proposal = newNote->Propose(false);
        identifier = proposal.identifier;
        newNote->AddNote(line, identifier, QStringLiteral("Title"), QStringLiteral("Text"),
                         proposal.asChild);
        QCoreApplication::processEvents(); // the repaint
        ++added;
    };
    const auto undoNote = [&] {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    // The floor writes what the command writes and rebuilds the section list from the
    // whole text.
    const QString proposed = newNote->Propose(false).identifier;
    const auto floor = [&] {
        const int line = editor->textCursor().blockNumber();
        const QString block = NewNote::HeaderLine(proposed, QStringLiteral("Title"))
            + u'\n' + NotebookText::RuleLine() + QStringLiteral("\nText\n");
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n\n"));
        cursor.setPosition(document->findBlockByNumber(line).position());
        cursor.insertText(block);
        cursor.endEditBlock();
        bench::keep(NotebookFiles::SectionList(form.editorText()));
    };
    bool first = true;
    compare(
        "new note at 95% of 50 MB, whole window",
        [&] {
            if (!first)
                undoNote();
            first = false;
            caretNearEnd();
        },
        note, "same insert + section list from the text", floor);
    // (the floor's text is taken away before each case run by its own undo)
    if (history.entries().isEmpty()
        || !history.entries().back().endsWith(u'#' + NewNote::Address(identifier)))
        std::fprintf(stderr, "the new note was not recorded in the history\n");
    undoNote();

    // Each piece of the command alone.
    caretNearEnd();
    const int line = editor->textCursor().blockNumber();
    NewNoteCommand::Proposal proposal;
    double proposing = std::numeric_limits<double>::max();
    double writing = proposing;
    double undoing = proposing;
    for (int i = 0; i < Runs; ++i) {
        caretNearEnd();
        proposing = std::min(proposing, bench::fastestMs(1, [&] {
            proposal = newNote->Propose(false);
        }));
        writing = std::min(writing, bench::fastestMs(1, [&] {
            newNote->AddNote(line, proposal.identifier, QStringLiteral("Title"),
                             QStringLiteral("Text"), proposal.asChild);
            QCoreApplication::processEvents();
        }));
        undoing = std::min(undoing, bench::fastestMs(1, undoNote));
    }
    bench::report("  the proposal (section list, identifier)", proposing, "one frame at 60 Hz",
                  frameMs);
    bench::report("  writing, title, history, tree, repaint", writing, "one frame at 60 Hz",
                  frameMs);
    bench::report("  Ctrl+Z of the note, with its key release", undoing, "one frame at 60 Hz",
                  frameMs);

    // Near the top, Ctrl+Z of the note is announced as one change from the note to the
    // end of the text (the step also wrote the lines at the end); so is its redo.
    double undoingNearTop = std::numeric_limits<double>::max();
    double redoingNearTop = undoingNearTop;
    const auto redoNote = [&] {
        QTest::keySequence(editor, QKeySequence::Redo);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < Runs; ++i) {
        caretAt(*editor, 0.05);
        QTest::keyClick(editor, Qt::Key_Shift);
        QCoreApplication::processEvents();
        const NewNoteCommand::Proposal nearTop = newNote->Propose(false);
        newNote->AddNote(editor->textCursor().blockNumber(), nearTop.identifier,
                         QStringLiteral("Title"), QStringLiteral("Text"), nearTop.asChild);
        QCoreApplication::processEvents();
        undoingNearTop = std::min(undoingNearTop, bench::fastestMs(1, undoNote));
        redoingNearTop = std::min(redoingNearTop, bench::fastestMs(1, redoNote));
        undoNote();
    }
    bench::report("  Ctrl+Z of a note at 5%, with its key release", undoingNearTop,
                  "one frame at 60 Hz", frameMs);
    bench::report("  its redo, with its key release", redoingNearTop, "one frame at 60 Hz",
                  frameMs);

    // Ctrl+Enter typed at the end of a numbered line deep in the text, beside typing the
    // same characters as keys: the editor inserts each and shows the caret.
    caretAt(*editor, 0.8);
    QTest::keyClick(editor, Qt::Key_Shift);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("12. Item"));
    compare(
        "Ctrl+Enter at 80% of 50 MB, typed", [] {},
        [&] {
            QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
            QCoreApplication::processEvents();
        },
        "the same characters typed", [&] {
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, QStringLiteral("13. "));
            QCoreApplication::processEvents();
        });
    std::fprintf(stdout, "(%d notes written)\n", added);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QByteArray bytes = NotebookGenerator::text(50 * NotebookGenerator::OneMB, 5);
    {
    const QString text = TextFile::DecodeText(bytes).text;
    QPlainTextEdit editor;
    editor.resize(800, 600);
    editor.setPlainText(text);
    editor.show();
    QApplication::processEvents();

    HiddenCombo sections;
    TMemoEdit state;
    state.Memo = &editor;
    NotebookDocument notebook(editor.document());
    state.Notebook = &notebook;
    state.TopicList = &sections;
    TextCommands::Hooks textHooks;
    textHooks.setTitle = [](bool) {};
    TextCommands commands(state, textHooks);

    // Ctrl+Enter at the end of a numbered line at 80% of the text, beside inserting the
    // same characters as the editor does for a typed key: at its caret, one undo step,
    // the caret kept in view. Each run starts with that line the last one shown, so both
    // scroll the view by the new line, as the user sees it; the run is undone after.
    caretAt(editor, 0.8);
    editor.textCursor().insertText(QStringLiteral("\n12. Item"));
    const int listEnd = editor.textCursor().position();
    const auto lastLineShown = [&] {
        editor.moveCursor(QTextCursor::Start);
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(listEnd);
        editor.setTextCursor(cursor); // scrolls just enough: the line ends the view
        QCoreApplication::processEvents();
    };
    const auto undo = [&] { editor.document()->undo(); };
    compare(
        "Ctrl+Enter at 80% of 50 MB", lastLineShown,
        [&] {
            commands.ContinueList(ListContinuation::Mode::Continue);
            bench::keep(editor.textCursor().position());
        },
        "the same characters typed at the caret",
        [&] {
            // (the editor's caret stands where the insert is and moves along with it)
            QTextCursor cursor = editor.textCursor();
            cursor.beginEditBlock();
            cursor.insertText(QStringLiteral("\n13. "));
            cursor.endEditBlock();
            editor.ensureCursorVisible();
        },
        undo);
    // Both keep the caret in view the same way: one new line scrolled in.
    {
        lastLineShown();
        const int scroll = editor.verticalScrollBar()->value();
        commands.ContinueList(ListContinuation::Mode::Continue);
        const int byCommand = editor.verticalScrollBar()->value() - scroll;
        undo();
        lastLineShown();
        QTextCursor cursor = editor.textCursor();
        cursor.insertText(QStringLiteral("\n13. "));
        editor.ensureCursorVisible();
        const int byTyping = editor.verticalScrollBar()->value() - scroll;
        if (byCommand != 1 || byTyping != 1 || editor.textCursor().position() != listEnd + 5)
            std::fprintf(stderr, "the views differ: %d, %d lines scrolled\n", byCommand, byTyping);
        undo();
    }
    // What showing the caret costs: the same characters inserted where the view stays.
    QTextCursor away(editor.document());
    away.setPosition(listEnd);
    compare(
        "Ctrl+Enter at 80% of 50 MB", lastLineShown,
        [&] { commands.ContinueList(ListContinuation::Mode::Continue); },
        "the same characters, caret not shown",
        [&] {
            away.beginEditBlock();
            away.insertText(QStringLiteral("\n13. "));
            away.endEditBlock();
        },
        undo);

    // The visible hard spaces, on and off, with the editor's repaint.
    const double replaced = bench::fastestMs(Runs, [&] {
        QString copy = text;
        copy.replace(NotebookText::Nbsp, NotebookText::VisibleHardSpace);
        bench::keep(copy);
    });
    double shown = 1e9;
    double hidden = 1e9;
    for (int i = 0; i < Runs; ++i) {
        shown = std::min(shown, bench::fastestMs(1, [&] {
            commands.ToggleHardSpaceVisible();
            editor.viewport()->repaint();
        }));
        hidden = std::min(hidden, bench::fastestMs(1, [&] {
            commands.ToggleHardSpaceVisible();
            editor.viewport()->repaint();
        }));
    }
    bench::report("hard spaces shown, 50 MB, with repaint", shown,
                  "one pass replacing them in a QString", replaced);
    bench::report("hard spaces hidden, 50 MB, with repaint", hidden,
                  "one pass replacing them in a QString", replaced);
    }
    benchWindow(bytes);
    return 0;
}
