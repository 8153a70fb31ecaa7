// Reading and writing the notebook's files, each beside the raw operation it builds on.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "storage/wholefile.h"
#include "storage/textfile.h"
#include "storage/treefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 7;
// Passed to the generator for the text and the tree alike, at each size, so the input varies
// between cases only in its size.
constexpr quint32 Seed = 42;

// The generated file is put on disk once, before timing; the reading cases take it from there, and
// the later cases work on the text one load of it gives.
void benchText(const QTemporaryDir &dir, int megabytes)
{
    const QString path = dir.filePath(QStringLiteral("Notepad.text"));
    const QByteArray bytes = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed);
    bench::put(path, bytes);
    const QByteArray size = QByteArray::number(megabytes) + " MB";

    // Both sides read the same path from disk, so the gap between them is what ReadTextFile does
    // beyond reading and decoding.
    bench::compareInTurns(
        Runs,
        "ReadTextFile " + size,
        [&] { bench::keep(TextFile::ReadTextFile(path)); },
        "read + QString::fromUtf8",
        [&] { bench::keep(QString::fromUtf8(bench::readAll(path))); });

    // Loaded once outside the timed lambdas, so the cases that start from this text don't count
    // the load.
    const QString editorText = TextFile::ReadTextFile(path).text;
    // The places a load counts for the first save after it, beside the read they follow.
    bench::compareInTurns(
        Runs,
        "PlacesOf " + size,
        [&] { bench::keep(TextFile::PlacesOf(editorText)); },
        "ReadTextFile",
        [&] { bench::keep(TextFile::ReadTextFile(path)); });
    bench::compareInTurns(
        Runs,
        "EncodeTextFile " + size,
        [&] { bench::keep(TextFile::EncodeTextFile(editorText)); },
        "QString::toUtf8",
        [&] { bench::keep(editorText.toUtf8()); });
    // Writes go to a second file, leaving the one the reads use as it was generated.
    const QString copy = dir.filePath(QStringLiteral("copy.text"));
    // The floor encodes inside its timed lambda too, since WriteTextFile is also handed a QString
    // and not ready bytes.
    bench::compareInTurns(
        Runs,
        "WriteTextFile " + size,
        [&] { bench::keep(TextFile::WriteTextFile(copy, editorText)); },
        "toUtf8 + WriteWholeFile",
        [&] { bench::keep(WholeFile::WriteWholeFile(copy, editorText.toUtf8())); });
}

void benchTree(const QTemporaryDir &dir, int nodes)
{
    const QString path = dir.filePath(QStringLiteral("Notepad.tree"));
    const QByteArray bytes = NotebookGenerator::tree(nodes, Seed);
    bench::put(path, bytes);
    const QByteArray size = QByteArray::number(nodes) + " nodes";

    // The floor only decodes and cuts at line ends, building no nodes, so the ratio shows the cost
    // of parsing.
    bench::compareInTurns(
        Runs,
        "ReadTreeFile " + size,
        [&] { bench::keep(TreeFile::ReadTreeFile(path)); },
        "read + split into lines",
        [&] {
            bench::keep(QString::fromUtf8(bench::readAll(path)).split(QStringLiteral("\r\n")));
        });

    const QList<TreeFile::Node> tree = TreeFile::ReadTreeFile(path).nodes;
    const QString copy = dir.filePath(QStringLiteral("copy.tree"));
    // Here the floor gets bytes made beforehand, unlike the text case, so turning the nodes into
    // bytes counts wholly against WriteTreeFile.
    bench::compareInTurns(
        Runs,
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
    // Shared by both areas and deleted with its files when main returns; each size reuses the same
    // file names.
    QTemporaryDir dir;
    // An empty argument counts as none and runs both areas; any other word, such as "texts",
    // matches neither test below, so nothing is timed and the exit code is still 0.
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
