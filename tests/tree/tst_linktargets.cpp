/*
 * Checks what is decided about a link target before it is opened: whether its name looks like a
 * picture, which URL it stands for and whether opening it would run code. The first two work from
 * text alone and use made-up paths. For the third, runsCode builds a small folder of real files
 * for each row, since permissions and content can decide the kind as well as the name.
 */
#include "tree/linktargets.h"

#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace LinkTargets;

// Qt Test keeps table values in QVariant, so CodeKind has to be a known metatype before it can be
// a column. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(LinkTargets::CodeKind)

class TestLinkTargets : public QObject
{
    Q_OBJECT

private slots:
    void isImageFile_data();
    void isImageFile();
    void urlForTarget_data();
    void urlForTarget();
    void runsCode_data();
    void runsCode();
};

void TestLinkTargets::isImageFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("image");

    QTest::newRow("capital .PNG") << "Obrazky/Mapa.PNG" << true;
    // The beginning of a known extension is enough, so "jp" passes, whereas "mp" from the middle
    // of "bmp" does not in a row below.
    QTest::newRow(".jp is part of .jpg") << "foto.jp" << true;
    QTest::newRow("no dot") << "README" << false;
    // A dot with nothing after it counts as a picture, while a name with no dot at all does not.
    QTest::newRow("trailing dot") << "obrazok." << true;
    QTest::newRow("text file") << "ReadMe.txt" << false;
    // Only a dot after the last separator counts, and both "/" and "\\" are separators.
    QTest::newRow("dot only in a folder") << "obr.png/subor" << false;
    QTest::newRow("dot only in a Windows folder") << "C:\\obr.png\\subor" << false;
    QTest::newRow("last extension counts") << "a.png.txt" << false;
    QTest::newRow("mixed case .TiFf") << "C:\\sken.TiFf" << true;
    QTest::newRow("longer than any picture extension") << "sken.jpegs" << false;
    QTest::newRow("inner letters of an extension") << "a.mp" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLinkTargets::isImageFile()
{
    QFETCH(QString, name);
    QFETCH(bool, image);
    QCOMPARE(IsImageFile(name), image);
}

void TestLinkTargets::urlForTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");

    const QString dir = "/home/jan/notes";
    // The scheme is matched in any case, and "%20" is kept and not encoded a second time.
    QTest::newRow("web, scheme in capitals") << "HTTP://example.sk/a%20b#x"
                                             << QUrl("http://example.sk/a%20b#x");
    QTest::newRow("ftp") << "FTP://ftp.example.sk/pub" << QUrl("ftp://ftp.example.sk/pub");
    QTest::newRow("mail, scheme in capitals") << "MAILTO:jan@example.sk"
                                              << QUrl("mailto:jan@example.sk");
    QTest::newRow("bare www host") << "www.example.sk/a b"
                                   << QUrl("http://www.example.sk/a%20b");
    QTest::newRow("bare WWW host in capitals") << "WWW.example.sk"
                                               << QUrl("http://WWW.example.sk");
    QTest::newRow("relative file") << "ReadMe.txt"
                                   << QUrl::fromLocalFile(dir + "/ReadMe.txt");
    QTest::newRow("relative file with spaces") << "moje poznamky.txt"
                                               << QUrl::fromLocalFile(dir + "/moje poznamky.txt");
    QTest::newRow("parent folder") << "../a.png" << QUrl::fromLocalFile("/home/jan/a.png");
    QTest::newRow("absolute file") << "/tmp/a b.txt" << QUrl::fromLocalFile("/tmp/a b.txt");
    // A single letter before "://" is not taken as a scheme. The target becomes a path below the
    // folder, with the double slash reduced to one.
    QTest::newRow("drive path is a file") << "c://x/y.txt"
                                          << QUrl::fromLocalFile(dir + "/c:/x/y.txt");
    QTest::newRow("colon without slashes is a file") << "a:b.txt"
                                                     << QUrl::fromLocalFile(dir + "/a:b.txt");
    // An empty target gives an empty URL and not the folder itself.
    QTest::newRow("empty") << "" << QUrl();
}

void TestLinkTargets::urlForTarget()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    // The folder repeats the value of dir in the data function; the two must stay equal for the
    // expected file URLs to hold.
    QCOMPARE(UrlForTarget(target, "/home/jan/notes"), url);
}

void TestLinkTargets::runsCode_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<CodeKind>("kind");

    QTest::newRow("executable script") << u"./nástroj.sh"_qs << CodeKind::Script;
    QTest::newRow("the same, bare name") << u"nástroj.sh"_qs << CodeKind::Script;
    // Neither the name nor the permissions mark this file; its first bytes "#!" do. In the next
    // row the content lacks them and the ending ".sh" decides.
    QTest::newRow("script without a name that says so") << "skript" << CodeKind::Script;
    QTest::newRow("script not marked executable") << "iba.sh" << CodeKind::Script;
    QTest::newRow("missing script") << "chyba.sh" << CodeKind::Script;
#ifndef Q_OS_WIN
    // Windows has no permission that marks a file executable.
    QTest::newRow("executable binary") << "bin/program" << CodeKind::Program;
#endif
    // No such file is written, so the name alone decides, whatever its case.
    QTest::newRow("Windows program, missing") << "Calc.EXE" << CodeKind::Program;
    QTest::newRow("Windows batch") << "spusti.bat" << CodeKind::Program;
    QTest::newRow("desktop entry") << "hra.desktop" << CodeKind::DesktopEntry;
    QTest::newRow("document") << u"poznámky.txt"_qs << CodeKind::None;
    QTest::newRow("document one folder up") << u"../iný.txt"_qs << CodeKind::None;
    QTest::newRow("missing document") << "chyba.pdf" << CodeKind::None;
    // Folders commonly carry execute permission too, so that permission must not make one a
    // program.
    QTest::newRow("folder") << "bin" << CodeKind::None;
    QTest::newRow("web page named like a script") << "http://example.sk/a.sh" << CodeKind::None;
    QTest::newRow("bare www host") << "www.example.sk/setup.exe" << CodeKind::None;
    QTest::newRow("mail") << "mailto:jan@example.sk" << CodeKind::None;
}

void TestLinkTargets::runsCode()
{
    QFETCH(QString, target);
    QFETCH(CodeKind, kind);

    QTemporaryDir dir;
    // The notes lie one level down so that "../iný.txt" still falls inside the temporary folder,
    // which is removed when dir goes out of scope.
    const QString notes = dir.filePath("notes");
    QVERIFY(QDir().mkpath(notes + "/bin"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                        | QFile::WriteUser;
    const QFile::Permissions runnable = readable | QFile::ExeOwner | QFile::ExeUser;
    const auto write = [](const QString &name, const QByteArray &bytes,
                          QFile::Permissions permissions) {
        TestFiles::writeBytes(name, bytes);
        // A failed QVERIFY returns from the lambda only. The failure is recorded, but runsCode
        // carries on with the next file.
        QVERIFY(QFile::setPermissions(name, permissions));
    };
    write(notes + u"/nástroj.sh"_qs, "#!/bin/sh\necho ok\n", runnable);
    write(notes + "/skript", "#!/bin/sh\n", readable);
    write(notes + "/iba.sh", "echo ok\n", readable);
    // The literal is split because "E" is a hex digit and would otherwise be read as part of the
    // "\x7F" escape.
    write(notes + "/bin/program", "\x7F" "ELF", runnable);
    write(notes + "/hra.desktop", "[Desktop Entry]\nExec=hra\n", readable);
    write(notes + u"/poznámky.txt"_qs, "text\n", readable);
    write(dir.filePath(u"iný.txt"_qs), "text\n", readable);

    QCOMPARE(RunsCode(target, notes), kind);
}

QTEST_GUILESS_MAIN(TestLinkTargets)
#include "tst_linktargets.moc"
