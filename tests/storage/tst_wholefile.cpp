#include "storage/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

using WholeFile::WriteWholeFile;

namespace {



} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesWholeContent_data();
    void replacesWholeContent();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void splicedWrite();
};

void TestWholeFile::replacesWholeContent_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << QByteArray() << QByteArray("a\r\nb\r\n");
    QTest::newRow("shorter than the old file") << QByteArray(1000, 'x') << QByteArray("ab");
    QTest::newRow("empty content") << QByteArray("old") << QByteArray();
    QTest::newRow("binary bytes") << QByteArray("old") << QByteArray("\0\xFF\r", 3);
}

void TestWholeFile::replacesWholeContent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    if (!old.isEmpty())
        TestFiles::writeBytes(path, old);

    QCOMPARE(WriteWholeFile(path, bytes), QString());
    QCOMPARE(TestFiles::readBytes(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Notepad.text"});
}

void TestWholeFile::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldFile");

    QTest::newRow("directory missing") << "missing/Notepad.text" << QString();
    QTest::newRow("parent is a file") << "Notepad.tree/Notepad.text" << "Notepad.tree";
    // The file itself fits the name limit, the temporary file beside it does not:
    // the write fails at its last step, after every byte was written.
    QTest::newRow("no room for the temporary name") << QString(250, 'n') << QString(250, 'n');
    QTest::newRow("target is a directory") << "sub" << QString();
}

void TestWholeFile::failureKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, oldFile);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QByteArray old("old content\r\n");
    if (!oldFile.isEmpty())
        TestFiles::writeBytes(dir.filePath(oldFile), old);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const QString error = WriteWholeFile(dir.filePath(name), "new content that is longer\r\n");

    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QDir::toNativeSeparators(dir.filePath(name))), qPrintable(error));
    if (!oldFile.isEmpty())
        QCOMPARE(TestFiles::readBytes(dir.filePath(oldFile)), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// A file written from another one's bytes around new ones; a source that is not the
// size it was taken for writes nothing.
void TestWholeFile::splicedWrite()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Notepad.text");
    // Longer than one chunk of the copy, so that the bytes go in several pieces.
    QByteArray old;
    for (int i = 0; old.size() < 3 * 1024 * 1024; ++i)
        old += QByteArray::number(i) + "\r\n";
    TestFiles::writeBytes(name, old);
    const qint64 head = 1500000;
    const qint64 tail = 1500007;

    WholeFile::PendingWrite changed(name);
    QCOMPARE(changed.writeSpliced(name, old.size() + 1, head, "new", tail).isEmpty(), false);
    QCOMPARE(TestFiles::readBytes(name), old);

    WholeFile::PendingWrite file(name);
    QCOMPARE(file.writeSpliced(name, old.size(), head, "new", tail), QString());
    QCOMPARE(file.commit(), QString());
    QCOMPARE(TestFiles::readBytes(name), old.first(head) + "new" + old.sliced(tail));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Notepad.text"});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
