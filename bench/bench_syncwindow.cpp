// The window's share of a sync on the 50 MB notebook (20k-node tree): what the window's
// thread does when a sync brings a one-letter change from the other computer. With nothing
// unsaved the store's notebook is taken in as one undo step and saved, beside the same
// letter typed and saved. With unsaved edits the window hands its text over to be put in
// its files' form on the recorder's thread; edited again while the sync ran, it merges on
// its own thread. Beside one frame at 60 Hz.
#include "app/mainform.h"
#include "benchharness.h"
#include "notebookgenerator.h"
#include "storage/notebookfiles.h"
#include "storage/ui/notebooksession.h"
#include "versions/sectionmerge.h"
#include "versions/versionrecorder.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint32 Seed = 42;
constexpr int TreeNodes = 20000;
constexpr int Runs = 5;
const QString Base = QStringLiteral("Notepad");

// The place of a letter at about `share` of `text`.
qsizetype letterAt(const QByteArray &text, double share)
{
    qsizetype at = qsizetype(double(text.size()) * share);
    while (!std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QByteArray text = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, Seed);
    const QByteArray tree = NotebookGenerator::tree(TreeNodes, Seed);
    bench::put(dir.filePath(QStringLiteral("Notepad.text")), text);
    bench::put(dir.filePath(QStringLiteral("Notepad.tree")), tree);

    MainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "window not exposed\n");
    NotebookSession *session = form.findChild<NotebookSession *>();
    QPlainTextEdit *editor = form.memText();
    const qsizetype at = letterAt(text, 0.5);
    const QByteArray label = " (" + QByteArray::number(megabytes) + " MB)";
    // The letter's place in the editor, behind the read-only prefix.
    const int letter = int(form.readOnlyPrefix().size()
                           + QString::fromUtf8(text.first(at)).remove(u'\r').size());

    // The other computer changed one letter. The recorder's thread works out the edit
    // between the two texts; the window's thread takes it in as one undo step and saves,
    // with nothing unsaved.
    QByteArray other = text;
    other[at] = other[at] == 'a' ? 'b' : 'a';
    NotebookFiles::TextEdit there;
    NotebookFiles::TextEdit back;
    const double workedOut = bench::fastestMs(Runs, [&] {
        there = NotebookFiles::EditBetween(text, other);
        back = NotebookFiles::EditBetween(other, text);
    }) / 2;
    bench::report(("the edit worked out, on the recorder's thread" + label).constData(),
                  workedOut, "one frame at 60 Hz", 1000.0 / 60);
    bool toOther = true;
    bench::compareInTurns(
        Runs, "a one-letter merge taken in and saved" + label,
        [&] {
            session->takeFileForm({toOther ? other : text, tree}, toOther ? there : back);
            toOther = !toOther;
            session->save(Base);
        },
        "the same letter typed and saved",
        [&] {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(letter);
            cursor.setPosition(letter + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(QLatin1Char((toOther ? other : text)[at])));
            toOther = !toOther;
            session->save(Base);
        });
    if (!toOther)
        text = other;

    // The same with an unsaved edit in the window: its notebook is read in its files' form
    // at the request and again when the merge comes, merged by sections, and taken in.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("y"));
    // After each save the window looks up whether the store has a remote.
    VersionRecorder *recorder = form.findChild<VersionRecorder *>();
    recorder->finish();
    bench::report(("the remote looked up, after each save" + label).constData(),
                  bench::fastestMs(Runs, [&] { bench::keep(recorder->remote().size()); }),
                  "one frame at 60 Hz", 1000.0 / 60);

    // Asked with unsaved edits, the window hands its text over as it is (shared, not
    // copied); its files' form is made on the recorder's thread.
    const double handOver = bench::fastestMs(Runs, [&] {
        bench::keep(bool(session->fileFormLater()));
    });
    bench::report(("an unsaved window's notebook handed over" + label).constData(), handOver,
                  "one frame at 60 Hz", 1000.0 / 60);
    const double makeMs = bench::fastestMs(Runs, [&] {
        bench::keep(session->fileFormLater()().text.size());
    });
    bench::report(("... its files' form made, on the recorder's thread" + label).constData(),
                  makeMs, "one frame at 60 Hz", 1000.0 / 60);
    // Edited again while the sync ran: merged by sections on the window's thread.
    bench::compareInTurns(
        Runs, "edited while syncing: merged, taken in" + label,
        [&] {
            const SectionMerge::Pair base{text, tree};
            text[at] = text[at] == 'a' ? 'b' : 'a';
            const NotebookSession::FileForm now = session->fileFormLater()();
            const SectionMerge::Result merged =
                SectionMerge::Merge(base, {now.text, now.tree}, {text, tree});
            session->takeFileForm({merged.merged.text, merged.merged.tree});
        },
        "one frame at 60 Hz", [] { QTest::qWait(1000 / 60); });
    return 0;
}
