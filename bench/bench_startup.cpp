// Start-up as a whole process, to be timed from outside (/usr/bin/time -v gives the
// wall time and the peak memory) side by side with its floor, a bare editor showing
// the same file:
//
//     bench_startup prepare DIR 50 20000   # a 50 MB notebook and a 20k-node tree in DIR
//     /usr/bin/time -v bench_startup window DIR
//     /usr/bin/time -v bench_startup bare DIR
//
// Both modes end as soon as the window is shown with the notebook in it, painted and
// idle, without saving. Each tells on stderr when its window was first on the screen
// (the program's window comes up before its notebook is read), and `window` also when
// the editor first drew some text (the notebook's first lines, before the rest is read)
// and when the whole notebook was in it, all counted from the start of the process.

#include "notebookgenerator.h"

#include "app/mainform.h"
#include "storage/defaultnotebook.h"
#include "storage/wholefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr quint32 Seed = 42;

int usage()
{
    std::fprintf(stderr, "usage: bench_startup prepare DIR MEGABYTES NODES\n"
                         "       bench_startup window|bare DIR\n");
    return 2;
}

int prepare(const QString &dir, qint64 megabytes, int nodes)
{
    QDir().mkpath(dir);
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("Notepad.text"),
         NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed)},
        {QStringLiteral("Notepad.tree"), NotebookGenerator::tree(nodes, Seed)},
        {QStringLiteral("Notepad.bmp"), DefaultNotebook::icon()},
        {QStringLiteral("ReadMe.txt"), DefaultNotebook::readMe()},
    };
    for (const auto &[name, bytes] : files) {
        const QString error = WholeFile::WriteWholeFile(QDir(dir).filePath(name), bytes);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}


// Seconds since the process started, from the kernel's own record of it.
double secondsSinceStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the record, the start time in clock ticks, is the 20th after the name.
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return uptime.readAll().split(' ').value(0).toDouble() - started;
}

// Tells when a window is first on the screen.
class FirstExpose : public QObject
{
public:
    explicit FirstExpose(QWindow *window)
    {
        if (window)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            std::fprintf(stderr, "window on the screen after %.2f s\n", secondsSinceStart());
            watched->removeEventFilter(this);
        }
        return false;
    }
};

// Tells when the editor first paints some text: the first lines of the notebook, drawn
// while the rest is still being read.
class FirstText : public QObject
{
public:
    explicit FirstText(QPlainTextEdit *editor)
        : m_editor(editor)
    {
        editor->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_editor->document()->isEmpty()) {
            std::fprintf(stderr, "first lines drawn after %.2f s\n", secondsSinceStart());
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QPlainTextEdit *m_editor = nullptr;
};

// Shows `window`, lets it paint, and leaves the event loop once nothing is pending.
// exit() rather than quit(): quitting would close the window, and closing saves.
int showUntilIdle(QWidget &window)
{
    window.show();
    FirstExpose exposed(window.windowHandle());
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "window not exposed\n");
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("prepare")) {
        QCoreApplication app(argc, argv);
        return argc == 5 ? prepare(dir, QByteArray(argv[3]).toLongLong(), atoi(argv[4]))
                         : usage();
    }
    QApplication app(argc, argv);
    if (!QDir::setCurrent(dir))
        return usage();
    if (mode == QLatin1String("window")) {
        // As the program starts: the window first, the notebook once it is on the screen.
        // Both moments are told, counted from the start of the process.
        MainForm form(nullptr, nullptr, nullptr, MainForm::NotebookStart::WhenShown);
        QObject::connect(&form, &MainForm::notebookShown, [] {
            std::fprintf(stderr, "notebook shown after %.2f s\n", secondsSinceStart());
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        form.show();
        FirstExpose exposed(form.windowHandle());
        FirstText text(form.memText());
        return QApplication::exec();
    }
    if (mode == QLatin1String("bare")) {
        QFile file(QStringLiteral("Notepad.text"));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        // The editor the window would be, given the file as plainly as Qt allows.
        QPlainTextEdit editor;
        editor.resize(800, 450);
        editor.setPlainText(QString::fromUtf8(file.readAll()));
        return showUntilIdle(editor);
    }
    return usage();
}
