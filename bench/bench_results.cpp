// The commands of the results list on a 50 MB notebook with a 20k-item tree: find
// everywhere, what links here and broken links, each run to its end through the
// window's own controller (slices and rows included), beside one case-insensitive pass
// that only counts the matches of a word; the time until their first rows exist,
// beside one frame; and the quick jump's ranking per typed key, beside one frame.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "navigation/linkindex.h"
#include "navigation/quickjump.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultscontroller.h"
#include "navigation/ui/resultspanel.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "tree/contentmodel.h"
#include "tree/desktopopener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <QTreeView>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int Runs = 3;
constexpr double FrameMs = 1000.0 / 60;

class NoOpener : public DesktopOpener
{
public:
    void open(const QString &) override {}
};

// One case-insensitive pass over the text counting the matches of `word`.
double countingPassMs(const QString &text, const QString &word)
{
    return bench::fastestMs(Runs, [&] {
        qsizetype count = 0;
        const QStringView view(text);
        for (qsizetype at = view.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = view.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            ++count;
        }
        bench::keep(count);
    });
}

struct Timing
{
    double wholeMs = 0;
    double firstRowsMs = 0;
};

// Runs a command until its scan ends; the fastest of a few runs.
template<typename Command>
Timing runCommand(ResultsController &results, Command &&command)
{
    Timing best{1e18, 1e18};
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        double first = -1;
        const auto connection = QObject::connect(
            results.model(), &QAbstractItemModel::rowsInserted, results.model(), [&] {
                if (first < 0)
                    first = clock.nsecsElapsed() / 1e6;
            });
        clock.start();
        command();
        // Waiting as an event loop waits: scans on workers get the processor meanwhile.
        while (results.scanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double whole = clock.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);
        best.wholeMs = std::min(best.wholeMs, whole);
        best.firstRowsMs = std::min(best.firstRowsMs, first < 0 ? whole : first);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString text =
        TextFile::DecodeText(NotebookGenerator::text(50 * NotebookGenerator::OneMB, 3)).text;
    QPlainTextEdit editor;
    QLabel title;
    NoOpener opener;
    NotebookDocument notebook(editor.document());
    LinkDispatcher dispatcher(&editor, notebook, &opener);
    Navigator navigator(&editor, notebook, &title, &dispatcher);
    ContentModel tree;
    tree.setNodes(TreeFile::ParseTree(NotebookGenerator::tree(20000, 3)).nodes);
    QTreeView treeView;
    treeView.setModel(&tree);
    ResultsPanel panel;
    ResultsController results(&editor, notebook, &navigator, &tree, &treeView, &panel);
    editor.setPlainText(text);
    const QString &kept = notebook.text().text();
    notebook.addresses().reset(kept); // as the loader keeps it
    const QList<LinkScan::Section> sections = LinkScan::Sections(kept);
    std::printf("notebook: %.1f M characters, %lld sections, %d tree items\n",
                kept.size() / 1e6, qlonglong(sections.size()), tree.nodeCount());

    const QString word = QString::fromUtf8("poznámka");

    // The machine may be shared: each case is set beside a floor measured just before it.
    double floor = countingPassMs(kept, word);
    const Timing find = runCommand(results, [&] {
        results.FindEverywhere();
        panel.edtResults()->setText(word);
    });
    std::printf("  (%d matches)\n", results.model()->rowCount());
    bench::report("find everywhere \"poznámka\", 50 MB", find.wholeMs,
                  "counting matches, case-insensitive", floor);
    bench::report("  its first rows", find.firstRowsMs, "one frame", FrameMs);

    // The link rules over the whole text, without judging the links found.
    qsizetype linksFound = 0;
    floor = countingPassMs(kept, word);
    const double scanMs = bench::fastestMs(Runs, [&] {
        linksFound = 0;
        LinkScan::ScanLinks(kept, 0, kept.size(), false, LinkAtCaret::NameLookup(),
                            [&linksFound](LinkScan::FoundLink &&) { ++linksFound; });
    });
    std::printf("  (%lld links)\n", qlonglong(linksFound));
    bench::report("  ScanLinks alone, 50 MB", scanMs, "counting matches, case-insensitive",
                  floor);

    // The caret in a section some way down, so its links are spread over the text.
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(int(sections[sections.size() / 3].position + 5));
    editor.setTextCursor(cursor);
    floor = countingPassMs(kept, word);
    const Timing linksHere = runCommand(results, [&] { results.LinksHere(); });
    std::printf("  (%d rows)\n", results.model()->rowCount());
    bench::report("what links here, 50 MB", linksHere.wholeMs,
                  "counting matches, case-insensitive", floor);
    bench::report("  its first rows", linksHere.firstRowsMs, "one frame", FrameMs);

    // Broken links, cold: the first check after loading, in a controller that has read
    // nothing yet (the tree's items, the addresses, the text's links: all read).
    floor = countingPassMs(kept, word);
    Timing cold{1e18, 1e18};
    for (int run = 0; run < Runs; ++run) {
        ResultsPanel coldPanel;
        QElapsedTimer clock;
        clock.start();
        ResultsController first(&editor, notebook, &navigator, &tree, &treeView, &coldPanel);
        double firstRows = -1;
        QObject::connect(first.model(), &QAbstractItemModel::rowsInserted, first.model(), [&] {
            if (firstRows < 0)
                firstRows = clock.nsecsElapsed() / 1e6;
        });
        first.CheckLinks();
        while (first.scanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cold.wholeMs = std::min(cold.wholeMs, clock.nsecsElapsed() / 1e6);
        cold.firstRowsMs = std::min(cold.firstRowsMs, firstRows);
        if (run == 0)
            std::printf("  (%d rows)\n", first.model()->rowCount());
    }
    bench::report("broken links, cold: first check, 50 MB", cold.wholeMs,
                  "counting matches, case-insensitive", floor);
    bench::report("  its first rows", cold.firstRowsMs, "one frame", FrameMs);

    // Read ahead: a controller of a notebook just loaded reads the links once the editor
    // is left alone, a step at a time on this thread and then on the workers; the first
    // check then finds them read.
    {
        ResultsPanel aheadPanel;
        ResultsController ahead(&editor, notebook, &navigator, &tree, &treeView, &aheadPanel);
        ahead.ReadLinksAhead();
        double longestStepMs = 0;
        QElapsedTimer sinceFirstStep;
        floor = countingPassMs(kept, word);
        while (!ahead.linksKept()) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents();
            const double stepMs = step.nsecsElapsed() / 1e6;
            if (stepMs > 1 && !sinceFirstStep.isValid())
                sinceFirstStep.start();
            longestStepMs = std::max(longestStepMs, stepMs);
            QThread::msleep(1);
        }
        bench::report("links read ahead after loading, 50 MB", sinceFirstStep.nsecsElapsed() / 1e6,
                      "counting matches, case-insensitive", floor);
        bench::report("  its longest step on the window's thread", longestStepMs, "one frame",
                      FrameMs);
        floor = countingPassMs(kept, word);
        const Timing first = runCommand(ahead, [&] { ahead.CheckLinks(); });
        bench::report("broken links, first check once read ahead", first.wholeMs,
                      "counting matches, case-insensitive", floor);
    }

    // Warm: the window's controller checked once; its links are kept and follow edits.
    runCommand(results, [&] { results.CheckLinks(); });
    floor = countingPassMs(kept, word);
    const Timing repeated = runCommand(results, [&] { results.CheckLinks(); });
    bench::report("broken links, warm: repeated, nothing edited", repeated.wholeMs,
                  "counting matches, case-insensitive", floor);

    // A word typed and taken back in a line of prose in the middle of the text, away
    // from any link: that line is read again.
    const qsizetype proseAt = [&] {
        for (qsizetype at = sections[sections.size() / 2].position;;) {
            const LinkScan::LineSpan line = LinkScan::LineAt(kept, at);
            bool links = false;
            LinkScan::ScanLinks(kept, line.start, line.start + 1, false, {},
                                [&links](LinkScan::FoundLink &&) { links = true; });
            if (!links && line.length > 40 && kept[line.start].isLetter())
                return line.start + line.length / 2;
            at = line.start + line.length + 1;
        }
    }();
    const auto typeAndTakeBackAt = [&](int at) {
        QTextCursor edit(editor.document());
        edit.setPosition(at);
        edit.insertText(QStringLiteral("slovo "));
        edit.setPosition(at);
        edit.setPosition(at + 6, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    };
    floor = countingPassMs(kept, word);
    const Timing afterProse = runCommand(results, [&] {
        typeAndTakeBackAt(int(proseAt));
        results.CheckLinks();
    });
    bench::report("  warm, after a word typed in prose (edit incl.)", afterProse.wholeMs,
                  "counting matches, case-insensitive", floor);

    // A word typed and taken back in the header line of the middle section: the
    // addresses are read again and every section address judged again (the tree's
    // items are kept).
    const auto typeAndTakeBack = [&] {
        typeAndTakeBackAt(int(sections[sections.size() / 2].position + 5));
    };
    floor = countingPassMs(kept, word);
    const Timing brokenAfterEdit = runCommand(results, [&] {
        typeAndTakeBack();
        results.CheckLinks();
    });
    bench::report("  warm, after a header edit (the edit included)", brokenAfterEdit.wholeMs,
                  "counting matches, case-insensitive", floor);

    // What the kept links cost: the heap in use before and after reading them.
    {
        // Names lead nowhere (as in a tree without them), but are asked and kept.
        const LinkAtCaret::NameLookup lookup = [](const QString &name) { return name; };
        const size_t before = mallinfo2().uordblks;
        auto index = std::make_unique<LinkIndex>();
        index->Read(kept, 0, kept.size(), false, lookup);
        const size_t after = mallinfo2().uordblks;
        std::printf("links index: %zu links, %d distinct texts, %lld names asked; heap %.1f MB "
                    "(its own estimate %.1f MB)\n",
                    index->Links().size(), index->TextCount(),
                    qlonglong(index->NamesAsked().size()), (after - before) / 1e6,
                    index->MemoryBytes() / 1e6);
        // Reading it costs the link rules and little more: beside ScanLinks alone.
        floor = bench::fastestMs(Runs, [&] {
            LinkScan::ScanLinks(kept, 0, kept.size(), false, lookup,
                                [](LinkScan::FoundLink &&link) { bench::keep(link); });
        });
        const double readMs = bench::fastestMs(Runs, [&] {
            LinkIndex read;
            read.Read(kept, 0, kept.size(), false, lookup);
            bench::keep(read);
        });
        bench::report("  the links index read, one thread", readMs, "ScanLinks alone, one thread",
                      floor);
    }

    // Quick jump: one key's ranking over every section, the slowest of a typed word.
    const QuickJump ranking(sections);
    double slowest = 0;
    const QString typed = QStringLiteral("Kontakty");
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        const QStringView query = QStringView(typed).first(n);
        slowest = std::max(slowest, bench::fastestMs(Runs, [&] {
                               bench::keep(ranking.Rank(query));
                           }));
    }
    bench::report("quick jump, slowest key, 20k sections", slowest, "one frame", FrameMs);
    const Timing jump = runCommand(results, [&] {
        results.QuickJump();
        panel.edtResults()->setText(QStringLiteral("2.1"));
    });
    bench::report("quick jump opened and one key, listed", jump.wholeMs, "one frame", FrameMs);
    // The same after a word is typed and taken back in the middle of the text while
    // the list is closed: the kept section list follows the edit.
    const Timing jumpAfterEdit = runCommand(results, [&] {
        panel.close();
        typeAndTakeBack();
        results.QuickJump();
        panel.edtResults()->setText(QStringLiteral("2.1"));
    });
    bench::report("  after an edit (the edit included)", jumpAfterEdit.wholeMs, "one frame",
                  FrameMs);
    const double editMs = bench::fastestMs(Runs, [&] {
        typeAndTakeBack();
        bench::keep(notebook.text().text().size());
    });
    bench::report("  the edit alone, the kept text brought up to date", editMs, "one frame",
                  FrameMs);
    return 0;
}
