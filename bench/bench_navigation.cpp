// Deriving the current section, which runs on every key release in the editor: near a
// header in a generated notebook, and at the end of a long text with no header at all,
// beside the walk over the same lines that reads nothing. Following links to sections:
// through the navigator alone, and in the whole window each way a user goes to a section
// (a tree item clicked, a contents line followed by F9 and by a double click, a go-to
// command, a step through the history), beside the editor's own caret moves to the same
// places.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/mainform.h"
#include "app/mainmenus.h"
#include "navigation/ui/linkdispatcher.h"
#include "text/textsearch.h"
#include "navigation/ui/navigator.h"
#include "storage/textfile.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "storage/wholefile.h"
#include "text/notebooktext.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"

#include <QAction>
#include <QApplication>
#include <QDir>

#include <algorithm>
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
    NotebookDocument notebook(editor.document());
    LinkDispatcher dispatcher(&editor, notebook);
    Navigator navigator(&editor, notebook, &title, &dispatcher);
    editor.setPlainText(text);
    editor.moveCursor(QTextCursor::End);
    const double ms = bench::fastestMs(Runs, [&] {
        navigator.SetTitle(Navigator::Move::ByCommand);
    });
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
    NotebookDocument notebook(editor.document());
    TMemoEdit state;
    state.Memo = &editor;
    state.Notebook = &notebook;
    state.LoadTextFile(name);
    QLabel title;
    LinkDispatcher dispatcher(&editor, notebook);
    Navigator navigator(&editor, notebook, &title, &dispatcher);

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

// Runs a case and its floor in turns; reports the fastest of each, and of the case with
// the repaint that follows, beside the floor with its repaint.
template<typename Case, typename Floor>
void compareInWindow(const char *name, Case &&runCase, Floor &&runFloor)
{
    static const int Turns = qEnvironmentVariableIntValue("BENCH_TURNS") > 0
                                 ? qEnvironmentVariableIntValue("BENCH_TURNS")
                                 : 7;
    // BENCH_ONLY=text runs only the cases whose name holds it (for a profiler).
    if (qEnvironmentVariableIsSet("BENCH_ONLY")
        && !QByteArray(name).contains(qgetenv("BENCH_ONLY"))) {
        return;
    }
    double caseMs = 1e300, floorMs = 1e300, casePaintMs = 1e300, floorPaintMs = 1e300;
    const auto painted = [](auto &&run) {
        return [&run] {
            run();
            QCoreApplication::processEvents();
        };
    };
    QCoreApplication::processEvents();
    for (int i = 0; i < Turns; ++i) {
        floorMs = std::min(floorMs, bench::fastestMs(1, runFloor));
        QCoreApplication::processEvents();
        caseMs = std::min(caseMs, bench::fastestMs(1, runCase));
        QCoreApplication::processEvents();
        floorPaintMs = std::min(floorPaintMs, bench::fastestMs(1, painted(runFloor)));
        casePaintMs = std::min(casePaintMs, bench::fastestMs(1, painted(runCase)));
    }
    bench::report(name, caseMs, "caret moved to the known place", floorMs);
    bench::report((QByteArray(name) + ", painted").constData(), casePaintMs,
                  "the same, painted", floorPaintMs);
}

// A section's identifier from its header line.
QString identifierAt(const QString &text, qsizetype header)
{
    const QString prefix = NotebookText::HeaderPrefix.toString();
    const qsizetype from = header + prefix.size();
    return text.mid(from, text.indexOf(u' ', from) - from);
}

// The whole window on a 50 MB notebook with a 20k-node tree: two contents lines at the
// top and two tree items at the end lead to two sections at about 92 % of the text.
void measureWindowJumps()
{
    QByteArray bytes = NotebookGenerator::text(50 * NotebookGenerator::OneMB, 3);
    const QString generated = TextFile::DecodeText(bytes).text;
    const QString prefix = NotebookText::HeaderPrefix.toString();
    const qsizetype late = generated.indexOf(u'\n' + prefix, generated.size() * 92 / 100) + 1;
    const qsizetype next = generated.indexOf(u'\n' + prefix, late) + 1;
    const QString idA = identifierAt(generated, late);
    const QString idB = identifierAt(generated, next);
    const QByteArray contents = QStringLiteral("  Koniec A......:#%1\r\n  Koniec B......:#%2\r\n")
                                    .arg(idA, idB)
                                    .toUtf8();
    bytes.prepend(contents);
    QByteArray tree = NotebookGenerator::tree(20000, 3);
    // Two items that only group others (their address is the bare prefix) come first.
    tree += QStringLiteral("Skupina A:#%1\r\nSkupina B:#%1\r\nKoniec A:#%1%2\r\nKoniec B:#%1%3\r\n")
                .arg(prefix, idA, idB)
                .toUtf8();

    QTemporaryDir dir;
    WholeFile::WriteWholeFile(dir.filePath(QStringLiteral("Notepad.text")), bytes);
    WholeFile::WriteWholeFile(dir.filePath(QStringLiteral("Notepad.tree")), tree);
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        MainForm form;
        form.resize(1000, 700);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "window not shown\n");
        QPlainTextEdit *editor = form.memText();
        const QString &text = form.editorText();
        const qsizetype placeA = TextSearch::IndexOf(text, prefix + idA);
        const qsizetype placeB = TextSearch::IndexOf(text, prefix + idB);
        const int lengthA = int((prefix + idA).size());
        const int lengthB = int((prefix + idB).size());
        const qsizetype firstLine = text.indexOf(QStringLiteral("  Koniec A"));
        const qsizetype secondLine = text.indexOf(QStringLiteral("  Koniec B"));

        const auto caretAt = [editor](qsizetype position) {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(int(position));
            editor->setTextCursor(cursor);
        };
        // The caret moves a search that lands on a known place makes: past the end, back to
        // the place (its line comes to the top), then over the match.
        const auto moveTo = [editor](qsizetype position, int length) {
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            editor->setTextCursor(cursor);
            cursor.setPosition(int(position));
            editor->setTextCursor(cursor);
            cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        };
        const auto landed = [editor](const char *what, qsizetype place) {
            if (editor->textCursor().selectionStart() != place)
                std::fprintf(stderr, "%s landed at %d, not %lld\n", what,
                             editor->textCursor().selectionStart(), (long long)place);
        };
        const auto bothWays = [&](auto &&to) {
            return [&, to] {
                to(0);
                to(1);
            };
        };
        const auto floorBothWays = [&](qsizetype fromA, qsizetype fromB) {
            return [&, fromA, fromB] {
                caretAt(fromA);
                moveTo(placeA, lengthA);
                caretAt(fromB);
                moveTo(placeB, lengthB);
            };
        };

        // A tree item clicked: a press selects it, the release follows its link.
        ContentTreeView *view = form.tvCntText();
        ContentModel &nodes = form.tvCntData();
        const QModelIndex nodeA = nodes.indexAt(nodes.nodeCount() - 2);
        const QModelIndex nodeB = nodes.indexAt(nodes.nodeCount() - 1);
        view->scrollTo(nodeB);
        QCoreApplication::processEvents();
        const auto clickOn = [&](const QModelIndex &node) {
            const QRect rect = view->visualRect(node);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() + 5, rect.center().y()));
        };
        const auto click = [&](int which) { clickOn(which == 0 ? nodeA : nodeB); };
        click(0);
        landed("tree item A", placeA);
        compareInWindow("tree item clicked, 2 sections at 92 %", bothWays(click),
                        floorBothWays(0, 0));
        landed("tree item B", placeB);
        // The same beside the tree's own part of a click: items that lead nowhere.
        const QModelIndex groupA = nodes.indexAt(nodes.nodeCount() - 4);
        const QModelIndex groupB = nodes.indexAt(nodes.nodeCount() - 3);
        compareInWindow("tree item clicked, beside a click that only selects", bothWays(click),
                        [&] {
                            clickOn(groupA);
                            floorBothWays(0, 0)();
                            clickOn(groupB);
                        });

        // A contents line followed by F9, and by a double click.
        QAction *runLink = form.menus()->action(MainMenus::Entry::RunLink);
        const auto f9 = [&](int which) {
            caretAt((which == 0 ? firstLine : secondLine) + 4);
            runLink->trigger();
        };
        f9(0);
        landed("F9 on contents line A", placeA);
        compareInWindow("F9 on contents lines, 2 sections at 92 %", bothWays(f9),
                        floorBothWays(firstLine + 4, secondLine + 4));
        landed("F9 on contents line B", placeB);

        // The double click lands on the line shown where the caret put it.
        const auto doubleClick = [&](int which) {
            caretAt((which == 0 ? firstLine : secondLine) + 4);
            QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {},
                               editor->cursorRect().center());
            QCoreApplication::processEvents();
        };
        const auto floorDoubleClick = [&] {
            for (const auto &[line, place, length] :
                 {std::tuple(firstLine, placeA, lengthA), std::tuple(secondLine, placeB, lengthB)}) {
                caretAt(line + 4);
                moveTo(place, length);
                QCoreApplication::processEvents();
            }
        };
        doubleClick(0);
        landed("double click on contents line A", placeA);
        compareInWindow("double click on contents lines, 2 sections", bothWays(doubleClick),
                        floorDoubleClick);
        landed("double click on contents line B", placeB);

        // The go-to command for the next section "2" after a place at 92 %: none follows,
        // so it comes round to the first one.
        QAction *notesNext = form.menus()->action(MainMenus::Entry::NotesNext);
        const qsizetype notes = TextSearch::IndexOf(text, prefix + u'2');
        const int notesLength = int(prefix.size()) + 1;
        const auto goTo = [&] {
            caretAt(placeA);
            notesNext->trigger();
        };
        goTo();
        landed("the go-to command", notes);
        compareInWindow("go-to next section 2 from 92 %", goTo, [&] {
            caretAt(placeA);
            moveTo(notes, notesLength);
        });

        // A step back and forward through the history between the two sections.
        click(0);
        click(1);
        QAction *prior = form.menus()->action(MainMenus::Entry::HistPrior);
        QAction *forward = form.menus()->action(MainMenus::Entry::HistNext);
        prior->trigger();
        landed("a step back", placeA);
        forward->trigger();
        landed("a step forward", placeB);
        compareInWindow("history step back and forward", [&] {
            prior->trigger();
            forward->trigger();
        }, floorBothWays(placeB, placeA));

        // The first jump after a letter typed into a header near the start: the ordered
        // heads take in the changed head.
        const qsizetype early = text.indexOf(u'\n' + prefix + u'3') + 1;
        double typedMs = 1e300, floorMs = 1e300;
        for (int i = 0; i < 5; ++i) {
            caretAt(early + prefix.size() + 1);
            editor->textCursor().insertText(QStringLiteral("x"));
            floorMs = std::min(floorMs, bench::fastestMs(1, [&] {
                                   clickOn(groupA);
                                   floorBothWays(0, 0)();
                                   clickOn(groupB);
                               }));
            caretAt(early + prefix.size() + 1);
            editor->textCursor().deleteChar();
            typedMs = std::min(typedMs, bench::fastestMs(1, bothWays(click)));
        }
        bench::report("tree items clicked after a header edit", typedMs,
                      "a click that only selects + caret moves", floorMs);
        // Nothing to save at the close.
        form.editorState().Notebook->noteSynced();
        form.editorState().Memo->document()->setModified(false);
    }
    QDir::setCurrent(previousDir);
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen unless a platform is asked for (QT_QPA_PLATFORM=xcb measures on a display).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "window") {
        measureWindowJumps();
        return 0;
    }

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
        NotebookDocument notebook(editor.document());
        LinkDispatcher dispatcher(&editor, notebook);
        Navigator navigator(&editor, notebook, &title, &dispatcher);
        editor.setPlainText(large);
        QTextCursor cursor(editor.document()->findBlockByNumber(3));
        editor.setTextCursor(cursor);
        navigator.SetTitle(Navigator::Move::ByUser);
        const double typed = bench::fastestMs(Runs, [&] {
            editor.textCursor().insertText(QStringLiteral("x"));
            navigator.SetTitle(Navigator::Move::ByUser);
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
    measureWindowJumps();
    return 0;
}
