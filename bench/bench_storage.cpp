// Reading and writing the notebook's files, each beside the raw operation it builds on.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "storage/wholefile.h"
#include "storage/textfile.h"
#include "storage/treefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int Runs = 7;
constexpr quint32 Seed = 42;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Runs the case and its floor in turns, so that a busy machine slows both alike, and
// reports the fastest run of each.
template<typename Case, typename Floor>
void compare(const QByteArray &caseName, Case &&runCase, const char *floorName, Floor &&runFloor)
{
    double caseMs = std::numeric_limits<double>::max();
    double floorMs = caseMs;
    for (int i = 0; i < Runs; ++i) {
        floorMs = std::min(floorMs, bench::fastestMs(1, runFloor));
        caseMs = std::min(caseMs, bench::fastestMs(1, runCase));
    }
    bench::report(caseName.constData(), caseMs, floorName, floorMs);
}

void put(const QString &path, const QByteArray &bytes)
{
    const QString error = WholeFile::WriteWholeFile(path, bytes);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

void benchText(const QTemporaryDir &dir, int megabytes)
{
    const QString path = dir.filePath(QStringLiteral("Notepad.text"));
    const QByteArray bytes = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed);
    put(path, bytes);
    const QByteArray size = QByteArray::number(megabytes) + " MB";

    compare(
        "ReadTextFile " + size,
        [&] { bench::keep(TextFile::ReadTextFile(path)); },
        "read + QString::fromUtf8",
        [&] { bench::keep(QString::fromUtf8(readAll(path))); });

    const QString editorText = TextFile::ReadTextFile(path).text;
    // The places a load counts for the first save after it, beside the read they follow.
    compare(
        "PlacesOf " + size,
        [&] { bench::keep(TextFile::PlacesOf(editorText)); },
        "ReadTextFile",
        [&] { bench::keep(TextFile::ReadTextFile(path)); });
    compare(
        "EncodeTextFile " + size,
        [&] { bench::keep(TextFile::EncodeTextFile(editorText)); },
        "QString::toUtf8",
        [&] { bench::keep(editorText.toUtf8()); });
    const QString copy = dir.filePath(QStringLiteral("copy.text"));
    compare(
        "WriteTextFile " + size,
        [&] { bench::keep(TextFile::WriteTextFile(copy, editorText)); },
        "toUtf8 + WriteWholeFile",
        [&] { bench::keep(WholeFile::WriteWholeFile(copy, editorText.toUtf8())); });
}

void benchTree(const QTemporaryDir &dir, int nodes)
{
    const QString path = dir.filePath(QStringLiteral("Notepad.tree"));
    const QByteArray bytes = NotebookGenerator::tree(nodes, Seed);
    put(path, bytes);
    const QByteArray size = QByteArray::number(nodes) + " nodes";

    compare(
        "ReadTreeFile " + size,
        [&] { bench::keep(TreeFile::ReadTreeFile(path)); },
        "read + split into lines",
        [&] {
            bench::keep(QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n")));
        });

    const QList<TreeFile::Node> tree = TreeFile::ReadTreeFile(path).nodes;
    const QString copy = dir.filePath(QStringLiteral("copy.tree"));
    compare(
        "WriteTreeFile " + size,
        [&] { bench::keep(TreeFile::WriteTreeFile(copy, tree)); },
        "WriteWholeFile of the same bytes",
        [&] { bench::keep(WholeFile::WriteWholeFile(copy, bytes)); });
}

} // namespace

// With an argument, only the cases whose area ("text" or "tree") it names.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (only.isEmpty() || only == "text") {
        for (int megabytes : {1, 10, 50})
            benchText(dir, megabytes);
    }
    if (only.isEmpty() || only == "tree") {
        for (int nodes : {1000, 20000})
            benchTree(dir, nodes);
    }
    return 0;
}
