/*
 * Runs file stamps and the copying of a notebook pair against real files. Files go by relative
 * names such as "Notepad.text", so init() makes a fresh temporary folder current before each test,
 * and nothing works until that has happened. One test checks which stamps must be equal and which
 * must differ; the rest check the free name for a copy, the copying itself and the permissions of
 * the result.
 */
#include "storage/diskstate.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using TestFiles::readBytes;
using TestFiles::writeBytes;

// File stamps and the kept copies of a notebook pair.
class TestDiskState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stampNoticesEveryRewrite();
    void copyBaseIsFreeAndReadable_data();
    void copyBaseIsFreeAndReadable();
    void copyPairCopiesWhatExists();
    void copiesAreAsPrivateAsTheNotebook();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void TestDiskState::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestDiskState::cleanup()
{
    // Step out before the folder is removed: Windows does not delete a folder that is a process's
    // current one.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestDiskState::stampNoticesEveryRewrite()
{
    QCOMPARE(DiskState::Of("Notepad.text"), DiskState::Stamp());
    QVERIFY(QDir().mkdir("Notepad.tree"));
    QVERIFY(!DiskState::Of("Notepad.tree").exists); // a folder is no notebook file

    writeBytes("Notepad.text", "abc");
    const DiskState::Stamp first = DiskState::Of("Notepad.text");
    QVERIFY(first.exists);
    QCOMPARE(DiskState::Of("Notepad.text"), first); // looking changes nothing

    // Same size, and the modification time put back as it was: still noticed.
    QFile file("Notepad.text");
    // ReadWrite does not truncate, so "xyz" goes over "abc" in place and the size stays 3.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // With size and modification time both equal, only something else in the stamp can tell the
    // rewrite; the wait moves it to a later clock reading than the first stamp.
    QTest::qWait(20);
    QCOMPARE(file.write("xyz"), 3);
    QVERIFY(file.setFileTime(first.modified, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(readBytes("Notepad.text"), QByteArray("xyz"));
    QVERIFY(DiskState::Of("Notepad.text") != first);
}

void TestDiskState::copyBaseIsFreeAndReadable_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "Notepad (z disku 2026-12-15 06-30-05)";
    QTest::newRow("text taken")
        << QStringList{"Notepad (z disku 2026-12-15 06-30-05).text"}
        << "Notepad (z disku 2026-12-15 06-30-05 2)";
    // One taken half rules out the whole base: only the .tree files of the plain name and of "2"
    // exist, so "3" is the first base free for both.
    QTest::newRow("tree of the second taken too")
        << QStringList{"Notepad (z disku 2026-12-15 06-30-05).tree",
                       "Notepad (z disku 2026-12-15 06-30-05 2).tree"}
        << "Notepad (z disku 2026-12-15 06-30-05 3)";
}

void TestDiskState::copyBaseIsFreeAndReadable()
{
    QFETCH(QStringList, present);
    for (const QString &name : std::as_const(present))
        writeBytes(name, "taken");
    const QDateTime when(QDate(2026, 12, 15), QTime(6, 30, 5));
    // The time 6:30:05 is written 06-30-05, as Windows allows no colon in a file name.
    QTEST(DiskState::CopyBase("Notepad", "z disku", when), "expected");
    for (const QString &name : std::as_const(present))
        QCOMPARE(readBytes(name), QByteArray("taken"));
}

void TestDiskState::copyPairCopiesWhatExists()
{
    writeBytes("Notepad.text", "text\r\n");
    // An empty result means success; the missing tree half is neither an error nor a reason to
    // create an empty copy.
    QCOMPARE(DiskState::CopyPair("Notepad", "Kept"), QString());
    QCOMPARE(readBytes("Kept.text"), QByteArray("text\r\n"));
    QVERIFY(!QFileInfo::exists("Kept.tree"));

    // An existing copy is never overwritten.
    writeBytes("Notepad.tree", "tree\r\n");
    // Kept.text is there from the first call, so this one fails, and the message names the source
    // file.
    const QString error = DiskState::CopyPair("Notepad", "Kept");
    QVERIFY(error.contains("Notepad.text"));
    QCOMPARE(readBytes("Kept.text"), QByteArray("text\r\n"));
}

// The version from the disk kept beside a notebook only its owner may read is no more
// open to others than the notebook.
void TestDiskState::copiesAreAsPrivateAsTheNotebook()
{
    writeBytes("Notepad.text", "text\r\n");
    writeBytes("Notepad.tree", "tree\r\n");
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions("Notepad.text", ownerOnly));
    // The tree alone is readable by everybody; its copy must still follow the stricter text half.
    QVERIFY(QFile::setPermissions("Notepad.tree", ownerOnly | QFile::ReadGroup
                                                      | QFile::ReadOther));
    QCOMPARE(DiskState::CopyPair("Notepad", "Kept"), QString());
    QCOMPARE(readBytes("Kept.text"), QByteArray("text\r\n"));
    QCOMPARE(readBytes("Kept.tree"), QByteArray("tree\r\n"));
    // The mask drops the 0x0700 bits, which Qt reports for the current user, and keeps owner,
    // group and other.
    QCOMPARE(QFile::permissions("Kept.text") & 0x7077, ownerOnly & 0x7077);
    QCOMPARE(QFile::permissions("Kept.tree") & 0x7077, ownerOnly & 0x7077);
}

QTEST_GUILESS_MAIN(TestDiskState)
#include "tst_diskstate.moc"
