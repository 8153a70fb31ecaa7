// Deriving the current section, which runs on every key release in the editor: near a
// header in a generated notebook, and at the end of a long text with no header at all,
// beside the walk over the same lines that reads nothing.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "navigation/ui/navigator.h"
#include "storage/textfile.h"
#include "storage/ui/memoedit.h"
#include "storage/wholefile.h"
#include "tree/ui/linkdispatcher.h"

#include <QApplication>

#include <cstdio>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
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

// Following a link to a section of a 50 MB notebook loaded as the window loads it,
// from the start of the text as a tree item does, beside the editor's own caret moves to
// the place when it is known.
void measureJumps()
{
    const QByteArray bytes = NotebookGenerator::text(50 * NotebookGenerator::OneMB, 3);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Notepad.text"));
    WholeFile::WriteWholeFile(name, bytes);

    QPlainTextEdit editor;
    editor.resize(600, 400);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        std::fprintf(stderr, "editor not shown\n");
    TMemoEdit state;
    state.Memo = &editor;
    state.LoadTextFile(name);
    QLabel title;
    LinkDispatcher dispatcher(&editor);
    Navigator navigator(&editor, &title, &dispatcher);

    // Header lines at about 92 % of the text, and a fragment address there.
    const QString text = TextFile::DecodeText(bytes).text;
    const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
    const qsizetype late = text.size() * 92 / 100;
    const qsizetype header = text.indexOf(u'\n' + prefix, late) + 1;
    const QString address = text.mid(header, text.indexOf(u' ', header) - header);
    const qsizetype fragment = text.indexOf(u'(' + prefix, late) + 1;
    const QString fragmentAddress =
        text.mid(fragment, text.indexOf(u')', fragment) - fragment);

    const auto jump = [&](const QString &to) {
        return [&, to] {
            editor.moveCursor(QTextCursor::Start);
            navigator.LinkRun(QStringLiteral(":#") + to, false);
        };
    };
    const auto caretMove = [&](qsizetype position, qsizetype length) {
        return [&, position, length] {
            editor.moveCursor(QTextCursor::Start);
            QTextCursor cursor = editor.textCursor();
            cursor.movePosition(QTextCursor::End);
            editor.setTextCursor(cursor);
            cursor.setPosition(int(position));
            editor.setTextCursor(cursor);
            cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
            editor.setTextCursor(cursor);
        };
    };
    const auto compare = [](const char *name, auto &&runCase, auto &&runFloor) {
        double caseMs = 1e300;
        double floorMs = 1e300;
        for (int i = 0; i < Runs; ++i) {
            floorMs = std::min(floorMs, bench::fastestMs(1, runFloor));
            caseMs = std::min(caseMs, bench::fastestMs(1, runCase));
        }
        bench::report(name, caseMs, "caret moved to the known place", floorMs);
    };
    const qsizetype found = text.indexOf(address);
    compare("link to a header at 92 %, 50 MB", jump(address), caretMove(found, address.size()));
    if (editor.textCursor().selectionStart() != found)
        std::fprintf(stderr, "the link landed elsewhere\n");
    const qsizetype foundFragment = text.indexOf(fragmentAddress);
    compare("link to a fragment address at 92 %, 50 MB", jump(fragmentAddress),
            caretMove(foundFragment, fragmentAddress.size()));
    if (editor.textCursor().selectionStart() != foundFragment)
        std::fprintf(stderr, "the fragment link landed elsewhere\n");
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

    measureJumps();
    return 0;
}
