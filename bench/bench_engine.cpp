// The prototype text engine of bench/engine (TextStore shown by TextView) beside the
// editor's engine today (QTextDocument in a QPlainTextEdit, filled as the program fills
// it) on the same generated notebooks: load to the first screen drawn (the prototype
// draws it from the first pieces read, then reads the rest) and to a
// letter accepted, memory, a letter typed near the top, a page scrolled, undo of a
// 1,000-line paste near the top, and a find of an absent word. The editor's engine is
// the floor column; a ratio under 1 means the prototype is faster or lighter.
//
//     bench_engine [MB ...]          sizes of the notebooks, 5 and 50 unless given
//     bench_engine run ENGINE FILE   one measured process (the benchmark starts these;
//                                    ENGINE is "engine" or "editor")
//     bench_engine prepare FILE MB   writes the notebook of that size the runs use
//     bench_engine show FILE         the prototype's view of FILE, to try by hand
//
// BENCH_LOAD_THREADS=n reads the rest of the file on n threads at once instead of one.
//
// Every engine runs in a process of its own, so its memory is its own; the processes of
// the two engines run in turns and the best of each is kept.

#include "benchharness.h"
#include "storage/textstore.h"
#include "engine/textview.h"
#include "notebookgenerator.h"

#include "storage/textfile.h"
#include "storage/ui/editorfill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

namespace {

constexpr quint32 Seed = 42;
constexpr int Rounds = 3;
constexpr int Repeats = 10;
const char AbsentWord[] = "qzxjwvq";

// What one measured process reports, by name; times in ms, memory in MiB.
using Figures = std::map<QByteArray, double>;

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void tell(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

QString pasteLines()
{
    QString lines;
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("Vložený riadok %1 s\u00A0pevnou medzerou a slovami.\n").arg(i);
    return lines;
}

// The editor today: the file decoded as the program decodes it, a QPlainTextEdit filled
// as the program fills it.
struct EditorSide
{
    QPlainTextEdit memo;

    void loadFirstScreen(const QString &path)
    {
        const QString text = TextFile::DecodeText(bench::readAll(path)).text;
        EditorFill::Fill(&memo, text);
    }
    void loadRest() {}
    QWidget *widget() { return &memo; }
    QWidget *area() { return memo.viewport(); }
    void caretToLine(int line)
    {
        QTextCursor cursor(memo.document()->findBlockByNumber(line));
        memo.setTextCursor(cursor);
    }
    void insert(const QString &text) { memo.textCursor().insertText(text); }
    bool find() { return memo.document()->find(QString::fromLatin1(AbsentWord)).isNull(); }
    int top() { return memo.verticalScrollBar()->value(); }
};

// The prototype: the store loaded from the file's bytes, shown by the view.
struct EngineSide
{
    TextStore store;
    TextView view{&store};

    // The file is read through a mapping: no copy of its bytes is made.
    QFile file;
    QByteArrayView bytes;
    qsizetype loaded = 0;

    // The first pieces, enough for a screen; the rest after the screen is drawn.
    void loadFirstScreen(const QString &path)
    {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            bytes = QByteArrayView(file.map(0, file.size()), file.size());
        do
            loaded = store.loadPiece(bytes, loaded);
        while (loaded < bytes.size() && store.lineCount() < 200);
        view.setWaiting(true);
        view.storeChanged({0, 0, store.length()});
    }
    void loadRest()
    {
        const int threads = qEnvironmentVariableIntValue("BENCH_LOAD_THREADS");
        loaded = store.loadRest(bytes, loaded, std::max(1, threads));
        file.close();
        bytes = {};
        view.storeChanged({0, 0, store.length()});
        view.setWaiting(false);
    }
    QWidget *widget() { return &view; }
    QWidget *area() { return view.viewport(); }
    void caretToLine(int line) { view.setCaret(store.lineStart(line)); }
    void insert(const QString &text) { view.insertText(text); }
    bool find() { return store.find(QString::fromLatin1(AbsentWord), 0) < 0; }
    int top() { return view.verticalScrollBar()->value(); }
};

// Measures one engine in this process and prints its figures, one per line.
template<typename Side>
int measure(const QString &path)
{
    const double heapBefore = heapMiB();
    QElapsedTimer timer;
    timer.start();
    Side side;
    side.widget()->resize(1000, 800);
    side.loadFirstScreen(path);
    side.widget()->show();
    if (!QTest::qWaitForWindowExposed(side.widget()))
        return 1;
    side.area()->repaint();
    const double firstScreen = timer.nsecsElapsed() / 1e6;
    side.loadRest();
    side.widget()->setFocus();
    QTest::keyClick(side.widget(), Qt::Key_A);
    side.area()->repaint();
    tell("usable", timer.nsecsElapsed() / 1e6);
    tell("first", firstScreen);
    tell("peak", peakMiB());
    tell("heap", heapMiB() - heapBefore);

    side.caretToLine(3);
    tell("type", bench::fastestMs(Repeats, [&] {
             QTest::keyClick(side.widget(), Qt::Key_E);
             side.area()->repaint();
         }));
    side.caretToLine(3);
    tell("scroll", bench::fastestMs(Repeats, [&] {
             QTest::keyClick(side.widget(), Qt::Key_PageDown);
             side.area()->repaint();
         }));
    const QString paste = pasteLines();
    double undo = std::numeric_limits<double>::max();
    for (int i = 0; i < Rounds; ++i) {
        side.caretToLine(5);
        side.insert(paste);
        undo = std::min(undo, bench::fastestMs(1, [&] {
                            QTest::keyClick(side.widget(), Qt::Key_Z, Qt::ControlModifier);
                            side.area()->repaint();
                        }));
    }
    tell("undo", undo);
    bool absent = true;
    tell("find", bench::fastestMs(Rounds, [&] { absent = side.find() && absent; }));
    tell("absent", absent ? 1 : 0);
    return 0;
}

// Starts one measured process and reads its figures; "process" is the time from the
// start until it reported a letter accepted.
Figures runProcess(const QString &engine, const QString &path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), engine, path});
    Figures figures;
    QByteArray pending;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        if (!process.canReadLine() && !process.waitForReadyRead(600000)
            && process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
        while (process.canReadLine()) {
            const QList<QByteArray> fields = process.readLine().trimmed().split(' ');
            if (fields.size() != 2)
                continue;
            if (fields[0] == "usable")
                figures["process"] = timer.nsecsElapsed() / 1e6;
            figures[fields[0]] = fields[1].toDouble();
        }
    }
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed on %s\n", qPrintable(engine), qPrintable(path));
    return figures;
}

void reportMemory(const char *caseName, double caseMiB, const char *floorName, double floorMiB)
{
    std::printf("%-44s %10.1f MiB | floor %-35s %10.1f MiB | ratio %5.2f\n", caseName, caseMiB,
                floorName, floorMiB, floorMiB > 0 ? caseMiB / floorMiB : 0.0);
    std::fflush(stdout);
}

// The figures of the request's side-by-side table (start-up to shown and idle, peak
// memory), measured elsewhere: the program, and Kate, which is not run here.
void printReference(int megabytes)
{
    struct Row
    {
        int megabytes;
        const char *program;
        const char *kate;
    };
    static const Row rows[] = {
        {5, "0.65-0.70 s / 72 MiB", "1.3-1.9 s / 143 MiB"},
        {50, "5.3-5.6 s / 335 MiB", "1.95-2.8 s / 307 MiB"},
        {200, "15-18 s / 1.1 GiB", "4.4-4.6 s / 854 MiB"},
    };
    for (const Row &row : rows) {
        if (row.megabytes == megabytes) {
            std::printf("  reference, measured elsewhere, whole start-up: the program %s; "
                        "Kate %s\n",
                        row.program, row.kate);
        }
    }
}

void compareSize(int megabytes, const QString &folder)
{
    const QString path = folder + QStringLiteral("/nb%1.text").arg(megabytes);
    bench::put(path, NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed));
    Figures engine;
    Figures editor;
    const auto keepBest = [](Figures &best, const Figures &run) {
        for (const auto &[name, value] : run) {
            const auto kept = best.find(name);
            best[name] = kept == best.end() ? value : std::min(kept->second, value);
        }
    };
    for (int i = 0; i < Rounds; ++i) {
        keepBest(editor, runProcess(QStringLiteral("editor"), path));
        keepBest(engine, runProcess(QStringLiteral("engine"), path));
    }
    std::printf("\n%d MB notebook\n", megabytes);
    {
        const QByteArray bytes = bench::readAll(path);
        TextStore store;
        const QByteArray caseName = QByteArray::number(megabytes) + " MB engine store load";
        bench::compareInTurns(
            Rounds, caseName, [&] { store.load(bytes); }, "QString::fromUtf8 of the bytes",
            [&] { bench::keep(QString::fromUtf8(bytes)); });
        const QString text = store.text();
        bench::compareInTurns(
            Rounds, QByteArray::number(megabytes) + " MB engine store find absent word",
            [&] { bench::keep(store.find(QString::fromLatin1(AbsentWord), 0)); },
            "one QStringView::indexOf, no case", [&] {
                bench::keep(QStringView(text).indexOf(QString::fromLatin1(AbsentWord), 0,
                                                      Qt::CaseInsensitive));
            });
    }
    const auto line = [&](const char *what, const char *name) {
        const QByteArray caseName = QByteArray::number(megabytes) + " MB engine " + what;
        const QByteArray floorName = QByteArray("QPlainTextEdit ") + what;
        bench::report(caseName.constData(), engine[name], floorName.constData(), editor[name]);
    };
    line("process to letter", "process");
    line("load to first screen", "first");
    line("load to letter taken", "usable");
    reportMemory((QByteArray::number(megabytes) + " MB engine peak (maxrss)").constData(),
                 engine["peak"], "QPlainTextEdit peak (maxrss)", editor["peak"]);
    reportMemory((QByteArray::number(megabytes) + " MB engine heap held").constData(),
                 engine["heap"], "QPlainTextEdit heap held", editor["heap"]);
    line("letter typed + repaint", "type");
    line("page down + repaint", "scroll");
    line("undo 1,000-line paste + repaint", "undo");
    line("find absent word", "find");
    if (engine["absent"] != 1 || editor["absent"] != 1)
        std::printf("  the absent word was found: the find figures do not compare\n");
    printReference(megabytes);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QStringLiteral("prepare")) {
        bench::put(arguments[1],
                   NotebookGenerator::text(arguments[2].toInt() * NotebookGenerator::OneMB, Seed));
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("show")) {
        EngineSide side;
        side.loadFirstScreen(arguments[1]);
        side.loadRest();
        side.view.resize(900, 700);
        side.view.show();
        return application.exec();
    }
    if (arguments.size() == 3 && arguments[0] == QStringLiteral("run")) {
        if (arguments[1] == QStringLiteral("engine"))
            return measure<EngineSide>(arguments[2]);
        return measure<EditorSide>(arguments[2]);
    }
    QList<int> sizes;
    for (const QString &argument : arguments)
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {5, 50};
    QTemporaryDir folder;
    for (const int megabytes : sizes)
        compareSize(megabytes, folder.path());
    return 0;
}
