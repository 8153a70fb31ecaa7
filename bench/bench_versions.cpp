// The version history on the 50 MB notebook: how much the store grows over 100 saves
// each after a one-letter edit (beside 5 % of one compressed copy of the notebook), what
// recording a version costs beside the save it follows, how long the list of 1,000
// versions takes to open, and one section's old text with its changed lines.

#include "benchharness.h"
#include "notebookgenerator.h"

#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "versions/linediff.h"
#include "versions/sectioncut.h"
#include "versions/versionlistmodel.h"
#include "versions/versionstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <git2.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

// One seed feeds the notebook text, the tree and the random edits, so runs at the same size
// measure the same work.
constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;
constexpr int Saves = 100;
constexpr int ListedVersions = 1000;

// Two measures are kept because small files can differ widely in them: a 100-byte file in one
// 4,096-byte block adds 100 to `bytes` and 4,096 to `allocated`.
struct FolderSize
{
    qint64 bytes = 0;     // the files' lengths
    qint64 allocated = 0; // what the file system gives them
};

FolderSize sizeOf(const QString &folder)
{
    FolderSize size;
    // Hidden and system entries are listed too, since a store may keep dot files, and the walk
    // goes into every subfolder. A file whose stat() fails adds nothing to either sum.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        struct stat info {};
        if (::stat(QFile::encodeName(name).constData(), &info) == 0) {
            size.bytes += info.st_size;
            // st_blocks counts units of 512 bytes whatever the file system's own block size, so 8
            // blocks make 4,096 bytes.
            size.allocated += qint64(info.st_blocks) * 512;
        }
    }
    return size;
}

void reportSize(const char *caseName, double caseKB, const char *floorName, double floorKB)
{
    // A floor of zero prints the ratio 0.00 instead of dividing by it.
    std::printf("%-44s %10.1f KB | floor %-36s %10.1f KB | ratio %5.2f\n", caseName, caseKB,
                floorName, floorKB, floorKB > 0 ? caseKB / floorKB : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The size in MB may come as the first argument. atoi() gives 0 for a word that is no number,
    // and max() lifts that to 1; without an argument it is 50.
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    // The notebook's file names are relative, so the working folder must be the temporary one
    // before anything is written.
    QDir::setCurrent(dir.path());
    const QString textName = QStringLiteral("Notepad.text");
    const QString treeName = QStringLiteral("Notepad.tree");
    const QByteArray bytes = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed);
    const QByteArray treeBytes = NotebookGenerator::tree(TreeNodes, Seed);
    bench::put(textName, bytes);
    bench::put(treeName, treeBytes);
    const QList<TreeFile::Node> nodes = TreeFile::ParseTree(treeBytes).nodes;
    QString text = TextFile::DecodeText(bytes).text;
    TextFile::FilePlaces places = TextFile::PlacesOf(text);
    const QByteArray size = ' ' + QByteArray::number(megabytes) + " MB";

    const QString storePath = dir.filePath(VersionStore::StoreName(QStringLiteral("Notepad")));
    VersionStore store(storePath, QStringLiteral("Notepad"));
    if (const QString error = store.open(true); !error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    const QDateTime start = QDateTime::currentDateTime();
    // Timed in a single run, because a store can take its first version only once. It must be
    // recorded before `before` is measured, so that the growth below counts the later saves alone.
    const double firstMs = bench::fastestMs(1, [&] {
        bench::keep(store.record(bytes, treeBytes, QStringLiteral("bench"), start));
    });
    const FolderSize before = sizeOf(storePath);
    const double compressedKB = qCompress(bytes).size() / 1024.0;
    std::printf("first version of %d MB: %.0f ms, store %.1f KB (compressed copy %.1f KB)\n",
                megabytes, firstMs, before.bytes / 1024.0, compressedKB);

    // 100 saves, each after one letter changed somewhere in the text, each recorded as the
    // recorder does it: from the save's splice of the text recorded last when it can, from
    // the file read back otherwise.
    QRandomGenerator random(Seed);
    double saveMs = 0;
    double recordMs = 0;
    double worstRatio = 0;
    int spliced = 0;
    for (int i = 0; i < Saves; ++i) {
        // From a random place the search walks on, wrapping at the end, to the next ASCII letter.
        // The text must hold at least one, or the walk would not end.
        qsizetype at = random.bounded(qsizetype(text.size()));
        while (!text[at].isLetter() || text[at].unicode() > 127)
            at = (at + 1) % text.size();
        // An `a` becomes `b` and any other letter becomes `a`, so each edit really changes the
        // text and keeps its length. For a letter at 10 the stretch below is therefore {10, 11,
        // 11}.
        text[at] = text[at] == u'a' ? u'b' : u'a';
        const NotebookFiles::ChangedStretch changed{at, at + 1, at + 1};
        NotebookFiles::SaveResult result;
        // One run only: a second would save a text already on disk. `result` lives outside the
        // lambda because the recording needs the save's splice.
        const double oneSave = bench::fastestMs(1, [&] {
            result = NotebookFiles::SavePair(textName, QStringView(text), treeName, nodes, true,
                                             true, changed, &places);
            if (!result.ok())
                std::fprintf(stderr, "%s\n", qPrintable(result.error));
        });
        const VersionStore::Splice splice{result.spliceHead, result.spliceMiddle,
                                          result.spliceTailFrom, result.spliceOldSize};
        // Counted outside the timed part. The same test stands again inside it, since choosing the
        // way is part of what recording costs.
        if (result.spliceHead >= 0 && store.canSplice(splice))
            ++spliced;
        const double oneRecord = bench::fastestMs(1, [&] {
            // Each version is stamped one second after the one before; the first edit gets start +
            // 1 s, as `start` itself belongs to the first version.
            const QDateTime when = start.addSecs(i + 1);
            const VersionStore::Recorded recorded =
                result.spliceHead >= 0 && store.canSplice(splice)
                    ? store.recordSplice(splice, treeBytes, QStringLiteral("bench"), when)
                    : store.record(bench::readAll(textName), treeBytes, QStringLiteral("bench"),
                                   when);
            if (!recorded.recorded)
                std::fprintf(stderr, "not recorded: %s\n", qPrintable(recorded.error));
        });
        saveMs += oneSave;
        recordMs += oneRecord;
        // The worst ratio of a single pair, not of the means: a 6 ms record after a 2 ms save
        // gives 3.00 even when the means are equal.
        worstRatio = std::max(worstRatio, oneRecord / oneSave);
    }
    const FolderSize after = sizeOf(storePath);
    // Growth is the difference of the two folder sizes. If the compressed copy is 20,000 KB, the
    // floor is 1,000 KB, and growth of 500 KB prints a ratio of 0.50.
    reportSize(("store growth, 100 one-letter saves" + size).constData(),
               (after.bytes - before.bytes) / 1024.0, "5 % of one compressed copy",
               compressedKB * 0.05);
    reportSize(("  the same, allocated on the disk" + size).constData(),
               (after.allocated - before.allocated) / 1024.0, "5 % of one compressed copy",
               compressedKB * 0.05);
    bench::report(("record a version after a letter" + size + ", mean").constData(),
                  recordMs / Saves, "the save it follows, mean", saveMs / Saves);
    std::printf("%-44s %10.2f (one save's worst); %d of %d from the save's splice\n",
                "  record / save", worstRatio, spliced, Saves);

    // One section's old text and its changed lines, from the newest version.
    const QList<SectionCut::Piece> pieces = SectionCut::OfText(text);
    // A reference into `pieces`, so the list must outlive both lambdas below. The list must not be
    // empty.
    const SectionCut::Piece &middle = pieces[pieces.size() / 2];
    const QString now = text.mid(middle.from, middle.length);
    const QString newest = store.list().first().id;
    // Reading goes through a second store object, which recorded none of the versions itself.
    VersionStore reader(storePath, QStringLiteral("Notepad"));
    reader.open(false);
    bench::compareInTurns(5, "one section's old text and its diff" + size, [&] {
        const VersionStore::SectionRead read = reader.readSection(newest, middle.key);
        const QString then = TextFile::DecodeText(read.bytes).text;
        bench::keep(LineDiff::Compare(LineDiff::Lines(then), LineDiff::Lines(now)));
    }, "the section found in the text now", [&] {
        const qsizetype from = text.indexOf(middle.key);
        bench::keep(text.mid(from, middle.length));
    });

    // The list of 1,000 versions, as the panel opens it.
    QTemporaryDir listDir;
    const QString listPath = listDir.filePath(QStringLiteral(".Notepad.history"));
    {
        // The block closes this store before the timing starts, so the measured opening does not
        // share its object.
        VersionStore many(listPath, QStringLiteral("Notepad"));
        many.open(true);
        const QByteArray small = NotebookGenerator::text(NotebookGenerator::OneMB, Seed);
        for (int i = 0; i < ListedVersions; ++i) {
            QByteArray edited = small;
            // Each version starts again from `small`, so it differs from the one before in two
            // bytes at most: the old letter put back and the new one. For i = 28 byte 27,916
            // becomes `c`, unless the text is shorter and the index wraps.
            edited[qsizetype(i) * 997 % small.size()] = char('a' + i % 26);
            many.record(edited, treeBytes, QStringLiteral("bench"), start.addSecs(i));
        }
    }
    bench::compareInTurns(5, "open the list of 1,000 versions", [&] {
        // The store is constructed and opened inside the timed part, so each run pays for the
        // opening, the list and the model.
        VersionStore listed(listPath, QStringLiteral("Notepad"));
        listed.open(false);
        VersionListModel model;
        model.setVersions(listed.list());
        for (int row = 0; row < 40; ++row) // the rows on screen
            bench::keep(model.data(model.index(row)));
    }, "a revision walk over the 1,000 commits", [&] {
        // libgit2 must be initialised before its other calls. The matching shutdown closes each
        // run, so the floor carries its set-up cost as the case does.
        git_libgit2_init();
        git_repository *repo = nullptr;
        git_revwalk *walk = nullptr;
        git_repository_open_bare(&repo, QFile::encodeName(listPath).constData());
        git_revwalk_new(&walk, repo);
        git_revwalk_push_ref(walk, "refs/heads/main");
        git_oid oid;
        int count = 0;
        // The walk returns a code other than 0 once no commit is left, which ends the count.
        while (git_revwalk_next(&oid, walk) == 0)
            ++count;
        bench::keep(count);
        // The walk belongs to the repository, so it is freed first.
        git_revwalk_free(walk);
        git_repository_free(repo);
        git_libgit2_shutdown();
    });
    return 0;
}
