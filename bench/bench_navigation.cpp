// Deriving the current section, which runs on every key release in the editor: near a
// header in a generated notebook, and at the end of a long text with no header at all,
// beside the walk over the same lines that reads nothing.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "navigation/ui/navigator.h"
#include "storage/textfile.h"
#include "tree/ui/linkdispatcher.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

constexpr int Runs = 5;

double walkBackMs(const QPlainTextEdit &editor)
{
    return bench::fastestMs(Runs, [&] {
        int lines = 0;
        for (QTextBlock block = editor.textCursor().block(); block.isValid();
             block = block.previous()) {
            ++lines;
        }
        bench::keep(lines);
    });
}

void measure(const char *name, const QString &text)
{
    QPlainTextEdit editor;
    QLabel title;
    LinkDispatcher dispatcher(&editor);
    Navigator navigator(&editor, &title, &dispatcher);
    editor.setPlainText(text);
    editor.moveCursor(QTextCursor::End);
    navigator.MovedByCommand = true;
    const double ms = bench::fastestMs(Runs, [&] { navigator.SetTitle(); });
    bench::report(name, ms, "walking back over every line", walkBackMs(editor));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString notebook =
        TextFile::DecodeText(NotebookGenerator::text(10 * NotebookGenerator::OneMB, 3)).text;
    measure("SetTitle at the end, 10 MB notebook", notebook);

    // A letter typed near the start of a 50 MB notebook: the kept copy of the text takes
    // in the change before the section is read.
    {
        const QString large = TextFile::DecodeText(
                                  NotebookGenerator::text(50 * NotebookGenerator::OneMB, 3))
                                  .text;
        QPlainTextEdit editor;
        QLabel title;
        LinkDispatcher dispatcher(&editor);
        Navigator navigator(&editor, &title, &dispatcher);
        editor.setPlainText(large);
        QTextCursor cursor(editor.document()->findBlockByNumber(3));
        editor.setTextCursor(cursor);
        navigator.SetTitle();
        const double typed = bench::fastestMs(Runs, [&] {
            editor.textCursor().insertText(QStringLiteral("x"));
            navigator.SetTitle();
        });
        const double floor = bench::fastestMs(Runs, [&] {
            editor.textCursor().insertText(QStringLiteral("x"));
        });
        bench::report("letter typed + SetTitle, 50 MB, near the start", typed,
                      "the same letter typed", floor);
    }

    // The same amount of text with no header line: the whole text is walked.
    QString plain = notebook;
    plain.replace(QChar(0x00A7), QLatin1Char('S'));
    measure("SetTitle at the end, 10 MB, no header", plain);
    return 0;
}
