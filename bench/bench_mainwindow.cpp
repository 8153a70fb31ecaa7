// The main window's start-up and the notebook's load and save, each beside the raw
// operation it cannot beat: filling a bare editor, writing the same bytes.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/frame/titlebar.h"
#include "app/frame/titleprogress.h"
#include "app/mainform.h"
#include "editing/ui/findinmemo.h"
#include "storage/wholefile.h"
#include "storage/defaultnotebook.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/workprogress.h"
#include "storage/textfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int Runs = 3;
constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;
// The notebook's size in MB; the first argument changes it.
int NotebookMegabytes = 50;
// A second argument "save" runs the saves alone (for the larger notebooks).
bool SavesOnly = false;

// Runs the case and its floor in turns, so that a busy machine slows both alike.
template<typename Case, typename Floor>
void compare(const char *caseName, Case &&runCase, const char *floorName, Floor &&runFloor)
{
    double caseMs = std::numeric_limits<double>::max();
    double floorMs = caseMs;
    for (int i = 0; i < Runs; ++i) {
        floorMs = std::min(floorMs, bench::fastestMs(1, runFloor));
        caseMs = std::min(caseMs, bench::fastestMs(1, runCase));
    }
    bench::report(caseName, caseMs, floorName, floorMs);
}

void showAndWait(QWidget *widget)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        std::fprintf(stderr, "window not exposed\n");
}

void benchStartUp(const QTemporaryDir &dir)
{
    // Files present, as on every start after the first.
    bench::put(dir.filePath(QStringLiteral("Notepad.text")), DefaultNotebook::text());
    bench::put(dir.filePath(QStringLiteral("Notepad.tree")), DefaultNotebook::tree());
    bench::put(dir.filePath(QStringLiteral("Notepad.bmp")), DefaultNotebook::icon());
    const QString shownText = DefaultNotebook::readOnlyLines().join(QLatin1Char('\n'))
                              + QLatin1Char('\n')
                              + TextFile::DecodeText(DefaultNotebook::text()).text;
    compare(
        "start-up to shown window (built-in)",
        [] {
            MainForm form;
            showAndWait(&form);
        },
        "shown QPlainTextEdit + setPlainText",
        [&] {
            QPlainTextEdit editor;
            editor.resize(800, 450);
            editor.setPlainText(shownText);
            showAndWait(&editor);
        });
}

void benchLoadSave(const QTemporaryDir &dir)
{
    const QByteArray mb = ' ' + QByteArray::number(NotebookMegabytes) + " MB";
    const auto named = [&mb](const char *name) { return QByteArray(name).replace(" 50 MB", mb); };
    const QByteArray bytes = NotebookGenerator::text(
        NotebookMegabytes * NotebookGenerator::OneMB, Seed);
    bench::put(dir.filePath(QStringLiteral("Notepad.text")), bytes);
    bench::put(dir.filePath(QStringLiteral("Notepad.tree")),
               NotebookGenerator::tree(TreeNodes, Seed));
    const QString text = TextFile::DecodeText(bytes).text;

    MainForm form;
    showAndWait(&form);
    QPlainTextEdit floorEditor;
    floorEditor.resize(form.memText()->size());
    showAndWait(&floorEditor);

    if (!SavesOnly) {
        compare(
            named("NotebookLoad 50 MB").constData(),
            [&] {
                form.editorState().FileName.clear();
                form.NotebookLoad(QStringLiteral("Notepad"));
            },
            "QPlainTextEdit::setPlainText",
            [&] { floorEditor.setPlainText(text); });
    }

    // The first find after a load, of a word that is nowhere, as Ctrl+F and Enter would
    // run it: what the find reads must be at hand without copying the notebook out of
    // the editor first.
    if (!SavesOnly) {
        double firstFindMs = std::numeric_limits<double>::max();
        for (int i = 0; i < Runs; ++i) {
            form.editorState().FileName.clear();
            form.NotebookLoad(QStringLiteral("Notepad"));
            firstFindMs = std::min(firstFindMs, bench::fastestMs(1, [&] {
                bench::keep(FindInMemo(form.memText(), *form.editorState().Notebook,
                                       QStringLiteral(u"Nen\u00E1jdite\u013En\u00E9"), 0));
            }));
        }
        bench::report(named("first find after NotebookLoad 50 MB, nowhere").constData(),
                      firstFindMs, "one frame at 60 Hz", 1000.0 / 60);
    }

    // What showing a load's progress costs it: the fill in pieces and the title painted
    // at each step, beside the same load with no one watching.
    if (!SavesOnly) {
        TMemoEdit &editor = form.editorState();
        const QString name = QStringLiteral("Notepad.text");
        TitleProgress titles(&form, form.pnlTitle());
        const WorkProgress::Observer observer = [&titles](WorkProgress::Work work, int percent) {
            titles.show(work, percent);
        };
        compare(
            named("LoadTextFile 50 MB, progress in the title").constData(),
            [&] {
                editor.FileName.clear();
                WorkProgress progress(observer, WorkProgress::Work::Loading, name);
                editor.LoadTextFile(name, form.readOnlyPrefix(), &progress);
            },
            "LoadTextFile without progress",
            [&] {
                editor.FileName.clear();
                editor.LoadTextFile(name, form.readOnlyPrefix());
            });
    }

    const QString copy = dir.filePath(QStringLiteral("copy.text"));
    const auto floor = [&] {
        QSaveFile file(copy);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        bench::keep(file.commit());
    };
    compare(
        named("NotebookSave 50 MB, unchanged").constData(),
        [&] { bench::keep(form.NotebookSave(QStringLiteral("Notepad"))); },
        "QSaveFile of the same bytes", floor);
    // A letter typed near the start of the text, where every later place moves, with
    // everything the window does on the key press and release, and the repaint.
    if (!SavesOnly) {
        QPlainTextEdit *editor = form.memText();
        const QString header = QStringLiteral(u"\n\u00A7\u00A0\u00A0\u00A02");
        const qsizetype at = form.editorText().indexOf(header, 1000);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(int(at + header.size()));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(cursor);
        const auto type = [](QWidget *widget) {
            return [widget] {
                QTest::keyClick(widget, Qt::Key_X);
                QCoreApplication::processEvents();
            };
        };
        QTextCursor floorCursor(floorEditor.document());
        floorCursor.setPosition(
            std::min(cursor.position(), floorEditor.document()->characterCount() - 1));
        floorEditor.setTextCursor(floorCursor);
        compare(named("letter typed near the start, 50 MB").constData(), type(editor),
                "the same in a bare QPlainTextEdit", type(&floorEditor));
        if (editor->isReadOnly())
            std::fprintf(stderr, "the section typed into is read-only\n");
        const double frameMs = 1000.0 / 60;
        bench::report(named("letter typed near the start, 50 MB").constData(), bench::fastestMs(Runs, type(editor)),
                      "one frame at 60 Hz", frameMs);
    }

    compare(
        named("NotebookSave 50 MB after an edit").constData(),
        [&] {
            QTextCursor cursor = form.memText()->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("x"));
            bench::keep(form.NotebookSave(QStringLiteral("Notepad")));
        },
        "QSaveFile of the same bytes", floor);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1)
        NotebookMegabytes = std::max(1, atoi(argv[1]));
    SavesOnly = argc > 2 && QByteArray(argv[2]) == "save";
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!SavesOnly)
        benchStartUp(dir);
    benchLoadSave(dir);
    return 0;
}
