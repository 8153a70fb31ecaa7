// Syncing the 50 MB notebook with many versions through a local bare remote: the bytes a
// one-letter change moves each way (beside the changed section's compressed size, what any
// transfer of it needs), and how long a sync with nothing to do takes (beside a bare fetch
// of the same remote; the target is under 100 ms).

#include "benchharness.h"
#include "notebookgenerator.h"

#include "versions/notebooksync.h"
#include "versions/sectioncut.h"
#include "versions/versionstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <git2.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;
const QString Base = QStringLiteral("Notepad");

void reportBytes(const char *caseName, qint64 bytes, const char *floorName, qint64 floor)
{
    std::printf("%-44s %10.1f KB | floor %-36s %10.1f KB | ratio %5.2f\n", caseName,
                bytes / 1024.0, floorName, floor / 1024.0,
                floor > 0 ? double(bytes) / double(floor) : 0.0);
    std::fflush(stdout);
}

// The bytes of the files under `folder`: a push to a local remote copies objects without a
// pack, so what it sends is what the remote grows by.
qint64 sizeOf(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// One letter of `text` changed at about `share` of it; the compressed size of its section.
qint64 changeLetter(QByteArray &text, double share, VersionStore::Splice *splice)
{
    qsizetype at = qsizetype(double(text.size()) * share);
    while (!std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    splice->oldSize = text.size();
    text[at] = text[at] == 'a' ? 'b' : 'a';
    splice->head = at;
    splice->middle = text.mid(at, 1);
    splice->tailFrom = at + 1;
    for (const SectionCut::Piece &piece : SectionCut::OfFile(text)) {
        if (piece.from <= at && at < piece.from + piece.length)
            return qCompress(text.mid(piece.from, piece.length)).size();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int versions = argc > 2 ? std::max(2, std::atoi(argv[2])) : 1000;
    QTemporaryDir dir;
    const QString remote = dir.filePath(QStringLiteral("remote.git"));
    QDir().mkpath(remote);
    QProcess::execute(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("--bare"),
                                               QStringLiteral("-q"), remote});
    QByteArray text = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed);
    const QByteArray tree = NotebookGenerator::tree(TreeNodes, Seed);
    const QDateTime start = QDateTime::currentDateTime();
    // Each side syncs what it saved last; the second folder starts with no notebook.
    const NotebookSync::Request saved;
    NotebookSync::Request fresh;
    fresh.replaceable = true;

    VersionStore first(dir.filePath(QStringLiteral("a/.Notepad.history")), Base);
    QDir().mkpath(dir.filePath(QStringLiteral("a")));
    first.open(true);
    first.record(text, tree, QStringLiteral("a"), start);
    VersionStore::Splice splice;
    for (int i = 1; i < versions; ++i) {
        changeLetter(text, double(i % 997) / 997.0, &splice);
        first.recordSplice(splice, tree, QStringLiteral("a"), start.addSecs(i));
    }
    NotebookSync::SetRemote(first.path(), remote);
    NotebookSync::Outcome outcome = NotebookSync::Run(first, Base, saved,
                                                      QStringLiteral("a"), start);
    std::printf("%d MB, %d versions: the first push sent %.1f MB\n", megabytes, versions,
                sizeOf(remote) / 1048576.0);

    VersionStore second(dir.filePath(QStringLiteral("b/.Notepad.history")), Base);
    QDir().mkpath(dir.filePath(QStringLiteral("b")));
    second.open(true);
    NotebookSync::SetRemote(second.path(), remote);
    outcome = NotebookSync::Run(second, Base, fresh, QStringLiteral("b"), start);
    std::printf("the second computer fetched %.1f MB\n", outcome.received / 1048576.0);
    QByteArray secondText = outcome.pair.text;

    // One letter on the first computer, synced; then fetched by the second one.
    const qint64 sectionBytes = changeLetter(text, 0.5, &splice);
    first.recordSplice(splice, tree, QStringLiteral("a"), start.addSecs(versions));
    qint64 remoteBefore = sizeOf(remote);
    outcome = NotebookSync::Run(first, Base, saved, QStringLiteral("a"), start);
    reportBytes("one letter: sent", sizeOf(remote) - remoteBefore,
                "the changed section, compressed", sectionBytes);
    outcome = NotebookSync::Run(second, Base, saved, QStringLiteral("b"), start);
    reportBytes("one letter: received", outcome.received, "the changed section, compressed",
                sectionBytes);
    secondText = outcome.pair.text;

    // A letter on each side: the second computer fetches, merges, records and pushes.
    changeLetter(text, 0.25, &splice);
    first.recordSplice(splice, tree, QStringLiteral("a"), start.addSecs(versions + 1));
    NotebookSync::Run(first, Base, saved, QStringLiteral("a"), start);
    const qint64 mergedSection = changeLetter(secondText, 0.75, &splice);
    second.record(secondText, tree, QStringLiteral("b"), start.addSecs(versions + 2));
    remoteBefore = sizeOf(remote);
    outcome = NotebookSync::Run(second, Base, saved, QStringLiteral("b"), start);
    reportBytes("one letter each side: received", outcome.received,
                "the changed section, compressed", mergedSection);
    reportBytes("one letter each side: sent", sizeOf(remote) - remoteBefore,
                "the changed section, compressed",
                mergedSection);
    secondText = outcome.pair.text;
    NotebookSync::Run(first, Base, saved, QStringLiteral("a"), start);

    bench::compareInTurns(5, "a sync with nothing to do (target 100 ms)", [&] {
        bench::keep(NotebookSync::Run(second, Base, saved, QStringLiteral("b"),
                                      start).kind);
    }, "a bare libgit2 fetch of the remote", [&] {
        git_libgit2_init();
        git_repository *repo = nullptr;
        git_remote *origin = nullptr;
        git_repository_open_bare(&repo, QFile::encodeName(second.path()).constData());
        git_remote_lookup(&origin, repo, "origin");
        git_remote_fetch(origin, nullptr, nullptr, nullptr);
        git_remote_free(origin);
        git_repository_free(repo);
        git_libgit2_shutdown();
    });
    return 0;
}
