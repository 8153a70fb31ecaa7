// The editing commands on a 50 MB notebook: Ctrl+Enter deep in the text beside inserting
// the same characters, a new note near the end beside the same insert and a rebuilt
// section list, and the visible-hard-space view both ways beside one pass replacing
// every hard space in a string of the same size.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "editing/newnote.h"
#include "editing/ui/newnotecommand.h"
#include "editing/ui/textcommands.h"
#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/ui/editortext.h"
#include "storage/ui/memoedit.h"
#include "text/notebooktext.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString text =
        TextFile::DecodeText(NotebookGenerator::text(50 * NotebookGenerator::OneMB, 5)).text;
    QPlainTextEdit editor;
    editor.resize(800, 600);
    editor.setPlainText(text);
    editor.show();
    QApplication::processEvents();

    HiddenCombo sections;
    TMemoEdit state;
    state.Memo = &editor;
    state.TopicList = &sections;
    TextCommands::Hooks textHooks;
    textHooks.setTitle = [](bool) {};
    TextCommands commands(state, textHooks);

    // Ctrl+Enter at the end of a numbered line at 80% of the text.
    caretAt(editor, 0.8);
    editor.textCursor().insertText(QStringLiteral("\n12. Item"));
    const int listEnd = editor.textCursor().position();
    const auto undo = [&] { editor.document()->undo(); };
    const double continued = bench::fastestMs(Runs, [&] {
        commands.ContinueList(ListContinuation::Mode::Continue);
        bench::keep(editor.textCursor().position());
    }) ;
    // (each run continues the line the previous one made: 13., 14., ...)
    QTextCursor at(editor.document());
    at.setPosition(listEnd);
    const double inserted = bench::fastestMs(Runs, [&] {
        at.beginEditBlock();
        at.insertText(QStringLiteral("\n13. "));
        at.endEditBlock();
    });
    bench::report("Ctrl+Enter at 80% of 50 MB", continued, "inserting the same characters",
                  inserted);
    for (int i = 0; i < 2 * Runs; ++i)
        undo();

    // A new note at 95% of the text: the proposal reads the section list afresh.
    NewNoteCommand::Hooks noteHooks;
    noteHooks.selectedNode = [] { return NewNoteCommand::TreeNode(); };
    NewNoteCommand newNote(state, 0, noteHooks);
    caretAt(editor, 0.95);
    const int line = editor.textCursor().blockNumber();
    QString identifier;
    const double note = bench::fastestMs(Runs, [&] {
        identifier = newNote.Propose(false).identifier;
        newNote.WriteNote(line, identifier, QStringLiteral("Title"), QStringLiteral("Text"));
        undo();
    });
    const QString block = NewNote::HeaderLine(identifier, QStringLiteral("Title")) + u'\n'
        + NotebookText::RuleLine() + QStringLiteral("\nText\n");
    const double noteFloor = bench::fastestMs(Runs, [&] {
        bench::keep(NotebookFiles::SectionList(EditorText::of(editor.document()).text()));
        QTextCursor cursor(editor.document());
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n\n"));
        cursor.setPosition(editor.document()->findBlockByNumber(line).position());
        cursor.insertText(block);
        cursor.endEditBlock();
        undo();
    });
    bench::report("new note at 95% of 50 MB (with its undo)", note,
                  "same insert + section list + undo", noteFloor);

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
    return 0;
}
