/*
 * Exercises the storage of a notebook's text and tree files as a pair, from the editor's text down
 * to the bytes, modes and leftover files on disk. The table-driven tests check pure functions:
 * header lines found, the read-only prefix cut off, the edit between two byte arrays. The others
 * work in temporary folders: they save through SavePair, or lay out by hand the files a broken-off
 * save leaves and call PairCommit::FinishInterrupted on them. Directory listings with hidden files
 * included then show that no temporary file or commit record remains.
 */
#include "storage/notebookfiles.h"
#include "storage/paircommit.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace NotebookFiles;

using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {
// A header line starts with the section sign and three no-break spaces (U+00A0); two are not
// enough, as a row of sectionList_data shows.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
// The same header as the editor shows it with hard spaces made visible: each U+00A0 is drawn as
// U+2017. SectionList must not take this form for a header, and StoredView has to turn it back.
const QString visiblePrefix = QStringLiteral(u"\u00A7\u2017\u2017\u2017");


} // namespace

// QTest runs the private slots in the order declared and calls a slot named with _data first to
// fill the table its partner fetches from, so the names of such a pair must stay matched.
class TestNotebookFiles : public QObject
{
    Q_OBJECT

private slots:
    void editBetween_data();
    void editBetween();
    void sectionList_data();
    void sectionList();
    void storedText_data();
    void storedText();
    void storedViewTurnsStandInsBack();
    void savePairWritesBoth();
    void failedSaveLeavesBothFiles_data();
    void failedSaveLeavesBothFiles();
    void keepTreeFileFindsFreeName();
    void fullDiskIsNamedAndKeepsBothFiles();
    void keptCopyIsAsPrivateAsTheNotebook();
    void newPairTakesTheNotebookMode();
    void interruptedCommitIsFinished();
    void recordFromElsewhereChangesNothing();
};

void TestNotebookFiles::sectionList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sections");

    // The list follows the text, not the numbers: section 2 stands before section 1. The line
    // breaks are not part of the entries.
    QTest::newRow("headers in order")
        << QString(prefix + "2 Notes\nbody\n" + prefix + "1 Contents\n")
        << QStringList{prefix + "2 Notes", prefix + "1 Contents"};
    QTest::newRow("last line without break") << QString("x\n" + prefix + "F1")
                                             << QStringList{prefix + "F1"};
    // The sign has to be the first character of its line.
    QTest::newRow("space before the sign") << QString(" " + prefix + "1\n") << QStringList{};
    QTest::newRow("two hard spaces only")
        << QStringLiteral(u"\u00A7\u00A0\u00A01\n") << QStringList{};
    QTest::newRow("visible hard spaces") << QString(visiblePrefix + "1\n") << QStringList{};
    QTest::newRow("empty text") << QString() << QStringList{};
}

void TestNotebookFiles::sectionList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sections);
    QCOMPARE(SectionList(text), sections);
}

// Rows for StoredText and StoredView, which must agree on the stored text. They differ in the last
// column: a view into the editor's text suffices only when what remains is one unchanged stretch
// of it.
void TestNotebookFiles::storedText_data()
{
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("hardSpaceVisible");
    QTest::addColumn<QString>("stored");
    // Whether StoredView has to copy the text rather than show a part of it.
    QTest::addColumn<bool>("copied");

    // storedText builds the prefix from the same arguments. If the two calls drift apart, the
    // prefix is no longer found and the rows fail for the wrong reason.
    const QString readOnly = ReadOnlyPrefix({"", prefix + "Version"});
    QTest::newRow("prefix removed") << QString(readOnly + "a\n") << false << QString("a\n")
                                    << false;
    QTest::newRow("visible hard spaces stored as NBSP")
        << QString(readOnly + visiblePrefix + "1\n") << true << QString(prefix + "1\n") << true;
    // With the flag off U+2017 is a character of the user's own, so it must survive the save, and
    // nothing needs copying.
    QTest::newRow("U+2017 kept while hard spaces are not shown")
        << QString(readOnly + QStringLiteral(u"a\u2017b\n")) << false
        << QStringLiteral(u"a\u2017b\n") << false;
    // The prefix is displayed with U+2017 too, so it has to be recognised in that form as well as
    // with U+00A0.
    QTest::newRow("prefix shown with visible hard spaces removed")
        << QString(QString(readOnly).replace(u'\u00A0', u'\u2017') + "a\n") << true
        << QString("a\n") << true;
    // What is kept lies on both sides of the prefix, "abc\n" before and "a\n" after. Two separate
    // stretches cannot be one view, hence the copy.
    QTest::newRow("text typed before the prefix kept, the prefix not")
        << QString("abc\n" + readOnly + "a\n") << false << QString("abc\na\n") << true;
    // Nothing is cut off when the prefix is not found, since cutting by length alone would lose
    // the user's text.
    QTest::newRow("text without the prefix is kept whole")
        << QString("changed\na\n") << false << QString("changed\na\n") << true;
}

void TestNotebookFiles::storedText()
{
    QFETCH(QString, editorText);
    QFETCH(bool, hardSpaceVisible);
    QFETCH(QString, stored);
    QFETCH(bool, copied);
    const QString readOnly = ReadOnlyPrefix({"", prefix + "Version"});
    QCOMPARE(StoredText(editorText, readOnly, hardSpaceVisible), stored);

    // A view given back may point into this string, so it has to outlive the view.
    QString holder;
    const QStringView view = StoredView(editorText, readOnly, hardSpaceVisible, {}, holder);
    QCOMPARE(view, stored);
    const QChar *start = editorText.constData();
    // Tells a view from a copy by address: a view lies between the first unit of editorText and
    // its end. With only the prefix removed it starts readOnly.size() units in.
    const bool inEditorText = view.data() >= start && view.data() < start + editorText.size();
    QCOMPARE(inEditorText, !copied);
}

// Characters the editor holds only as stand-ins are stored as themselves.
void TestNotebookFiles::storedViewTurnsStandInsBack()
{
    // QTextDocument gives both U+2028 and U+FDD0 back as line breaks in its plain text, so a text
    // holding them would be changed by a save unless other characters took their place in the
    // editor.
    const QString text = QStringLiteral(u"a\u2028b\uFDD0c\n");
    const StandIns standIns = StandIns::For(text);
    QVERIFY(standIns.active());
    QString editorText = text;
    standIns.toEditor(editorText);
    QVERIFY(editorText != text);
    QString holder;
    QCOMPARE(StoredView(editorText, {}, false, standIns, holder), text);
}

void TestNotebookFiles::savePairWritesBoth()
{
    QTemporaryDir dir;
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");
    // A node is its depth and its title; on disk the depth becomes that many tabs, so {1, "B"} is
    // written as one tab and B.
    const QList<TreeFile::Node> nodes = {{0, "A:#1"}, {1, "B"}, {0, "C"}};
    QVERIFY(SavePair(text, QStringLiteral(u"a\u00A0\nb\n"), tree, nodes, true).ok());
    QCOMPARE(readBytes(text), QByteArray("a\xC2\xA0\r\nb\r\n"));
    QCOMPARE(readBytes(tree), QByteArray("A:#1\r\n\tB\r\nC\r\n"));

    // Without the tree, the tree file stays as it is.
    QVERIFY(SavePair(text, u"c\n", tree, {}, false).ok());
    // The second save passes an empty node list with the flag off. Were the flag ignored, the tree
    // would now be an empty file.
    QCOMPARE(readBytes(tree), QByteArray("A:#1\r\n\tB\r\nC\r\n"));
}

// Two rows, one for each file of the pair, because an obstacle at either one must keep the other
// from being replaced.
void TestNotebookFiles::failedSaveLeavesBothFiles_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("failedFile");

    // A directory where the file should go makes its write fail.
    QTest::newRow("tree cannot be written") << "Notepad.tree" << "Notepad.tree";
    QTest::newRow("text cannot be written") << "Notepad.text" << "Notepad.text";
}

void TestNotebookFiles::failedSaveLeavesBothFiles()
{
    QFETCH(QString, inTheWay);
    QFETCH(QString, failedFile);

    QTemporaryDir dir;
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");
    const QByteArray oldText = "old text\r\n";
    const QByteArray oldTree = "old\r\n\tnode\r\n";
    writeBytes(text, oldText);
    writeBytes(tree, oldTree);
    // The old file has to go first, as a directory cannot be made under a name in use. Its old
    // bytes are gone from here on, so only the other file is compared below.
    QVERIFY(QFile::remove(dir.filePath(inTheWay)));
    QVERIFY(QDir(dir.path()).mkdir(inTheWay));

    // With the tree blocked, the text alone could be written. The save must still leave it as it
    // was, so neither file may be replaced before the failure of the other is known.
    const SaveResult result = SavePair(text, u"new\n", tree, {{0, "new"}}, true);
    QVERIFY(!result.ok());
    QCOMPARE(result.failedFile, dir.filePath(failedFile));
    // The cause in the user's words, the system's only after it.
    QVERIFY2(result.error.startsWith(QStringLiteral(u"na jeho mieste je adresár")),
             qPrintable(result.error));
    if (inTheWay != "Notepad.text")
        QCOMPARE(readBytes(text), oldText);
    if (inTheWay != "Notepad.tree")
        QCOMPARE(readBytes(tree), oldTree);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Notepad.text", "Notepad.tree"}));
}

void TestNotebookFiles::keepTreeFileFindsFreeName()
{
    QTemporaryDir dir;
    const QString tree = dir.filePath("Notepad.tree");
    writeBytes(tree, "first");
    QString error;
    // The call gives the name of the copy. The original stays in place, which the repeated call
    // below depends on.
    QCOMPARE(KeepAside(tree, &error), tree + ".bad");
    // The same bytes again are not copied twice.
    QCOMPARE(KeepAside(tree, &error), tree + ".bad");
    // Other bytes under the same name: ".bad" is taken by a different content, so the next name is
    // ".bad2" and the first copy is not overwritten.
    writeBytes(tree, "second");
    QCOMPARE(KeepAside(tree, &error), tree + ".bad2");
    QCOMPARE(readBytes(tree + ".bad"), QByteArray("first"));
    QCOMPARE(readBytes(tree + ".bad2"), QByteArray("second"));

    // Failure is an empty name together with a text in error.
    QCOMPARE(KeepAside(dir.filePath("missing.tree"), &error), QString());
    QVERIFY(!error.isEmpty());
}

void TestNotebookFiles::fullDiskIsNamedAndKeepsBothFiles()
{
#ifdef Q_OS_LINUX
    if (geteuid() != 0)
        QSKIP("mounting a small file system for the full disk needs root");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    QVERIFY(mount("tarn-full", mountPoint.constData(), "tmpfs", 0, "size=64k") == 0);
    // Declared after dir, so it runs before dir is destroyed: the file system is unmounted first
    // and the folder can then be removed. MNT_DETACH lets the unmount go through even while
    // something still holds the mount.
    const auto unmount = qScopeGuard([&] { umount2(mountPoint.constData(), MNT_DETACH); });
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");
    writeBytes(text, "old text\r\n");
    writeBytes(tree, "old\r\n");

    // With 4 KiB pages the mount has 16 pages and the two old files use 2. The first text needs 15
    // of the 14 left, so it nearly fits and fails late; the second is larger than the whole file
    // system.
    for (const qsizetype size : {60 * 1024, 1024 * 1024}) {
        const QString big(size, u'x');
        const SaveResult result = SavePair(text, big, tree, {{0, "new"}}, true);
        QVERIFY(!result.ok());
        QCOMPARE(result.failedFile, text);
        QVERIFY2(result.error.contains(QString::fromUtf8("disk je plný")), qPrintable(result.error));
        QCOMPARE(readBytes(text), QByteArray("old text\r\n"));
        QCOMPARE(readBytes(tree), QByteArray("old\r\n"));
        // QDir::Hidden is needed to see temporary files, as their names begin with a dot. A
        // half-written one left here would keep the disk full.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Notepad.text", "Notepad.tree"}));
    }
#else
    QSKIP("needs a small Linux file system to fill");
#endif
}

// A copy kept aside of a file read inexactly is no more open to others than the notebook.
void TestNotebookFiles::keptCopyIsAsPrivateAsTheNotebook()
{
    QTemporaryDir dir;
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");
    writeBytes(text, "mine\r\n");
    // B stands three levels below A with none between, which a tree cannot hold exactly, so
    // loading it keeps a copy of the file aside.
    writeBytes(tree, "A\r\n\t\t\tB\r\n");
    // The text is the owner's alone while the tree can be read by all. A copy that took its mode
    // from the tree would fail the last check.
    QVERIFY(QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(tree, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::ReadOther));

    const TreeLoad load = LoadTreeFile(tree);
    QVERIFY2(load.message.contains("Notepad.tree.bad"), qPrintable(load.message));
    QCOMPARE(readBytes(tree + ".bad"), QByteArray("A\r\n\t\t\tB\r\n"));
    // The mask 0x7077 keeps the owner, group and other bits and drops 0x0700, the bits Qt works
    // out for the current user. The text gives 0x6000 here, the tree would give 0x6044.
    QCOMPARE(QFile::permissions(tree + ".bad") & 0x7077, QFile::permissions(text) & 0x7077);
}

// A pair written anew (a back-up, a copy) takes the notebook's mode; a file replaced
// keeps its own.
void TestNotebookFiles::newPairTakesTheNotebookMode()
{
    QTemporaryDir dir;
    const QString notebook = dir.filePath("Notepad.text");
    writeBytes(notebook, "mine\r\n");
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(notebook, ownerOnly));
    const QString text = dir.filePath("Notepad_BackUp.text");
    const QString tree = dir.filePath("Notepad_BackUp.tree");

    // Neither back-up file exists yet, so their mode comes from the notebook named in the last
    // argument.
    QVERIFY(SavePair(text, u"a\n", tree, {{0, "A"}}, true, true, std::nullopt, nullptr,
                     notebook).ok());
    QCOMPARE(QFile::permissions(text) & 0x7077, ownerOnly & 0x7077);
    QCOMPARE(QFile::permissions(tree) & 0x7077, ownerOnly & 0x7077);

    const auto shared = ownerOnly | QFile::ReadGroup | QFile::WriteGroup;
    QVERIFY(QFile::setPermissions(text, shared));
    // The same call over an existing file: its own mode, 0x6060 after the mask, wins over the
    // notebook's 0x6000. The bytes are compared too, to show that the file was in fact written.
    QVERIFY(SavePair(text, u"b\n", tree, {{0, "B"}}, true, true, std::nullopt, nullptr,
                     notebook).ok());
    QCOMPARE(readBytes(text), QByteArray("b\r\n"));
    QCOMPARE(QFile::permissions(text) & 0x7077, shared & 0x7077);
}

// What a save killed after its record and its tree rename leaves: the next start puts the
// text in place, through the link the text file is, and removes what is left over.
void TestNotebookFiles::interruptedCommitIsFinished()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("real.text");
    writeBytes(real, "old\r\n");
    // The notebook's text is a link into another folder, so its temporary file lies beside the
    // real file and not beside the link.
    QVERIFY(QFile::link(real, dir.filePath("Notepad.text")));
    // The tree already holds its new bytes and the temporary file the record names for it is
    // absent: its rename was done before the save stopped.
    writeBytes(dir.filePath("Notepad.tree"), "new\r\n");
    writeBytes(elsewhere.filePath(".real.text.k2m4p6.saving"), "new text\r\n");
    // After the heading each line holds a target and its temporary file, parted by a tab. Both are
    // bare names; the one for the text is found in the folder the link leads to.
    writeBytes(dir.filePath(".Notepad.commit"), "tarn pair commit 1\n"
                                                "Notepad.tree\t.Notepad.tree.a1b2c3.saving\n"
                                                "Notepad.text\t.real.text.k2m4p6.saving\n");
    // A write that never reached its commit.
    writeBytes(dir.filePath(".Notepad.text.zz99zz.saving"), "half");
    writeBytes(elsewhere.filePath(".real.text.zz88zz.saving"), "half");

    // Only what was put in place now is reported; the tree, renamed earlier, is not in the list.
    QCOMPARE(PairCommit::FinishInterrupted(dir.path()), QStringList{"Notepad.text"});
    QCOMPARE(readBytes(dir.filePath("Notepad.text")), QByteArray("new text\r\n"));
    // A rename onto the link itself would have left a plain file here and the old text in the real
    // one.
    QVERIFY(QFileInfo(dir.filePath("Notepad.text")).isSymLink());
    QCOMPARE(readBytes(dir.filePath("Notepad.tree")), QByteArray("new\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Notepad.text", "Notepad.tree"}));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"real.text"});
}

// A commit record in a received folder that names files outside it, or files that are
// no temporary files of a save, moves nothing; the record itself goes.
void TestNotebookFiles::recordFromElsewhereChangesNothing()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("mine");
    writeBytes(outside, "outside\n");
    writeBytes(dir.filePath("Notepad.text"), "old\r\n");
    writeBytes(dir.filePath("decoy"), "decoy\r\n");
    // Each line breaks a different rule: a source not named like a save's temporary file, a target
    // that leaves the folder by "../", and a source given as a full path. The heading is valid, so
    // the lines are what must be refused.
    writeBytes(dir.filePath(".Notepad.commit"),
               "tarn pair commit 1\n"
               "Notepad.text\tdecoy\n"
               "../" + QFileInfo(outside).fileName().toUtf8() + "\t.Notepad.text.abcdef.saving\n"
               "Notepad.text\t" + QFile::encodeName(outside) + "\n");
    // Named like a temporary file, so it is removed as a leftover, but its bytes must not reach
    // any other file.
    writeBytes(dir.filePath(".mine.abcdef.saving"), "planted\n");

    QCOMPARE(PairCommit::FinishInterrupted(dir.path()), QStringList());
    QCOMPARE(readBytes(dir.filePath("Notepad.text")), QByteArray("old\r\n"));
    QCOMPARE(readBytes(outside), QByteArray("outside\n"));
    QCOMPARE(readBytes(dir.filePath("decoy")), QByteArray("decoy\r\n"));
    // QDir sorts names without regard to case by default, which puts "decoy" before
    // "Notepad.text".
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"decoy", "Notepad.text"}));
}

void TestNotebookFiles::editBetween_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qsizetype>("from");     // -1: not read alike
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<qsizetype>("linesFrom");
    QTest::addColumn<qsizetype>("linesEnd");

    // Both texts are compared as the editor holds them, "ab\ncd\nef\n" at first. The d is unit 4,
    // and its line runs from 3 to 5, where its break stands.
    QTest::newRow("a letter, CR LF counted as one")
        << QByteArray("ab\r\ncd\r\nef\r\n") << QByteArray("ab\r\ncX\r\nef\r\n")
        << qsizetype(4) << "d" << "X" << qsizetype(3) << qsizetype(5);
    QTest::newRow("a line added at the end") << QByteArray("ab\r\n") << QByteArray("ab\r\ncd\r\n")
                                             << qsizetype(3) << "" << "cd\n" << qsizetype(3)
                                             << qsizetype(3);
    // With no difference the edit is empty and stands at the end of the text, unit 3, not at its
    // start.
    QTest::newRow("the same") << QByteArray("ab\r\n") << QByteArray("ab\r\n") << qsizetype(3)
                              << "" << "" << qsizetype(3) << qsizetype(3);
    // Counted in units, not bytes: the sign, three hard spaces, "1", a space and one letter make
    // 7, though they take 12 bytes.
    QTest::newRow("hard spaces and letters past ASCII")
        << QByteArray("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "1 \xC5\xA1\r\n")
        << QByteArray("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "1 \xC5\xA1\xC5\xA5\r\n")
        << qsizetype(7) << "" << u"\u0165"_qs << qsizetype(0) << qsizetype(7);
    QTest::newRow("another encoding") << QByteArray("ab\r\n")
                                      << QByteArray("\xEF\xBB\xBF" "ab\r\n") << qsizetype(-1)
                                      << "" << "" << qsizetype(0) << qsizetype(0);
    // The bytes are valid UTF-8, but U+2028 is held in the editor as another character, so the
    // units would not match what the window has.
    QTest::newRow("a character the editor cannot hold")
        << QByteArray("ab\r\n") << QByteArray("a\xE2\x80\xA8" "b\r\n") << qsizetype(-1) << ""
        << "" << qsizetype(0) << qsizetype(0);
}

// The edit a sync hands the window, in the editor's units.
void TestNotebookFiles::editBetween()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(qsizetype, from);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);
    QFETCH(qsizetype, linesFrom);
    QFETCH(qsizetype, linesEnd);
    const NotebookFiles::TextEdit edit = NotebookFiles::EditBetween(before, after);
    // With -1 the two files cannot be compared unit by unit and the other fields mean nothing, so
    // the test ends there.
    QCOMPARE(edit.from, from);
    if (from < 0)
        return;
    QCOMPARE(edit.removedText, removed);
    QCOMPARE(edit.removed, removed.size());
    QCOMPARE(edit.inserted, inserted);
    QCOMPARE(edit.linesFrom, linesFrom);
    QCOMPARE(edit.linesEnd, linesEnd);
    // Made in the first text, the edit gives the second.
    QString text = TextFile::DecodeText(before).text;
    // The edit carries the length of the text it was made for, and its positions are valid only in
    // that text.
    QCOMPARE(edit.before, text.size());
    text.replace(edit.from, edit.removed, edit.inserted);
    QCOMPARE(text, TextFile::DecodeText(after).text);
}

QTEST_GUILESS_MAIN(TestNotebookFiles)
#include "tst_notebookfiles.moc"
