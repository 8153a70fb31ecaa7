#include "tree/linktargets.h"

#include <QTest>

using namespace LinkTargets;

class TestLinkTargets : public QObject
{
    Q_OBJECT

private slots:
    void isImageFile_data();
    void isImageFile();
    void urlForTarget_data();
    void urlForTarget();
};

void TestLinkTargets::isImageFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("image");

    QTest::newRow("capital .PNG") << "Obrazky/Mapa.PNG" << true;
    QTest::newRow(".jp is part of .jpg") << "foto.jp" << true;
    QTest::newRow("no dot") << "README" << false;
    QTest::newRow("trailing dot") << "obrazok." << true;
    QTest::newRow("text file") << "ReadMe.txt" << false;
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
    QTest::newRow("drive path is a file") << "c://x/y.txt"
                                          << QUrl::fromLocalFile(dir + "/c:/x/y.txt");
    QTest::newRow("colon without slashes is a file") << "a:b.txt"
                                                     << QUrl::fromLocalFile(dir + "/a:b.txt");
    QTest::newRow("empty") << "" << QUrl();
}

void TestLinkTargets::urlForTarget()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    QCOMPARE(UrlForTarget(target, "/home/jan/notes"), url);
}

QTEST_GUILESS_MAIN(TestLinkTargets)
#include "tst_linktargets.moc"
