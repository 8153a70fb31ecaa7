// The notebook's save in the main window, unchanged and after edits of several sizes,
// each beside writing the same bytes the same durable way: a temporary file written,
// synced to the disk and renamed over the target (QSaveFile). An edit of the text and of
// the tree together replaces both files as one commit.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/mainform.h"
#include "storage/wholefile.h"
#include "tree/contentmodel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;

// A paragraph as a user types one: Slovak prose with its accented letters.
const QString Paragraph = QStringLiteral(
    u"Keď sme prišli k rieke, voda bola vysoko a most ešte stál. Ďalej na juh sa cesta "
    u"stáčala popri lúkach, kde sa pásli kone, a za nimi sa dvíhali prvé kopce. Večer "
    u"sme rozložili oheň pod starou lipou a čítali si poznámky z minulého leta.\n");

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString textName = QStringLiteral("Notepad.text");
    bench::put(textName, NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed));
    bench::put(QStringLiteral("Notepad.tree"), NotebookGenerator::tree(TreeNodes, Seed));

    MainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "window not exposed\n");
    const QByteArray size = ' ' + QByteArray::number(megabytes) + " MB";

    // The floor writes what the save wrote last, so both write the same bytes.
    const QString copy = dir.filePath(QStringLiteral("copy.text"));
    QByteArray written = bench::readAll(textName);
    const auto floor = [&] {
        QSaveFile file(copy);
        file.open(QIODevice::WriteOnly);
        file.write(written);
        bench::keep(file.commit());
    };
    const auto save = [&] {
        if (!form.NotebookSave(QStringLiteral("Notepad")))
            std::fprintf(stderr, "the save failed\n");
    };
    const auto saveAfter = [&](const QString &typed) {
        return [&form, &save, typed] {
            QTextCursor cursor(form.memText()->document());
            cursor.setPosition(form.memText()->document()->characterCount() / 2);
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.insertText(typed);
            save();
        };
    };
    const char *floorName = "QSaveFile of the same bytes";

    bench::compareInTurns(runs, "NotebookSave" + size + ", unchanged", save, floorName, floor);
    // The first save after the load reads the document near the edit, from the places
    // the load counted; it happens once, so it is timed once, beside one floor.
    const double firstMs = bench::fastestMs(1, saveAfter(QStringLiteral("x")));
    written = bench::readAll(textName);
    bench::report(("NotebookSave" + size + " after a letter, first").constData(), firstMs,
                  floorName, bench::fastestMs(1, floor));
    bench::compareInTurns(runs, "NotebookSave" + size + " after a letter",
                          saveAfter(QStringLiteral("x")), floorName, floor);
    bench::compareInTurns(runs, "NotebookSave" + size + " after a paragraph",
                          saveAfter(Paragraph), floorName, floor);
    int renamed = 0;
    const auto saveAfterBoth = [&] {
        ContentModel &tree = form.tvCntData();
        tree.setNodeText(tree.indexAt(1), QStringLiteral("Item %1:#1").arg(++renamed));
        saveAfter(QStringLiteral("x"))();
    };
    bench::compareInTurns(runs, "NotebookSave" + size + " after a letter and a tree item",
                          saveAfterBoth, floorName, floor);
    return 0;
}
