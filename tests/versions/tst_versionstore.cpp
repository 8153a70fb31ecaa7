/*
 * Calls VersionStore directly, with no recorder in between: texts and trees are recorded, then
 * read back whole or by section, often through a second object opened on the same path so that
 * nothing rests on what the first kept in memory. Several tests also let git itself read or check
 * the repository, which proves the format independently of the class's own reader. The tests of
 * unfit stores take a snapshot first and compare it later, since looking at a store or refusing a
 * text must change nothing on disk. An empty error string means success throughout.
 */
#include "versions/versionstore.h"

#include "storefixtures.h"
#include "versions/sectioncut.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreFixtures;

namespace {
// The section sign and three no-break spaces. With an address after it, this is the key under
// which a version names a section, such as the one ending in 17.
const QString T = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
// A fixed time in whole seconds. Git keeps no fraction of a second, so a current time with
// milliseconds would not compare equal after being read back.
const QDateTime When = QDateTime::fromSecsSinceEpoch(1'800'000'000);
} // namespace

class TestVersionStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordsEachPairExactly_data();
    void recordsEachPairExactly();
    void unchangedPairIsNoVersion();
    void splicedTextIsMadeFromTheLastOne_data();
    void splicedTextIsMadeFromTheLastOne();
    void readsOneSection_data();
    void readsOneSection();
    void gitReadsTheStore();
    void smallPacksAreJoined();
    void largeVersionIsPackedWhole();
    void checkTellsStoresApart_data();
    void checkTellsStoresApart();
    void locatePassesOverUnfitStores();
    void refusesAnotherNotebooksText();

private:
    // The name comes from StoreName(), so Locate(), given the same folder, looks at this path
    // first.
    QString storePath() const { return m_dir->filePath(VersionStore::StoreName("Notepad")); }
    // Opens the store under storePath(), making it when there is none. The caller owns the object,
    // and a second object may be opened on the same path.
    std::unique_ptr<VersionStore> openStore();

    // Replaced before each test function and data row, so each starts with no store at all.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestVersionStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestVersionStore::cleanup()
{
    m_dir.reset();
}

std::unique_ptr<VersionStore> TestVersionStore::openStore()
{
    auto store = std::make_unique<VersionStore>(storePath(), "Notepad");
    const QString error = store->open(true);
    // Only a warning, because QVERIFY returns without a value and does not fit a function that has
    // a result. The store is handed back even so, and the test then fails at its first record().
    if (!error.isEmpty())
        qWarning() << error;
    return store;
}

// Each row saves a sequence of texts; the last version's changed sections are named.
void TestVersionStore::recordsEachPairExactly_data()
{
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<QStringList>("lastChanged");

    const QByteArray base = notebook(40);
    QTest::newRow("one letter in one section")
        << QList<QByteArray>{base, notebook(40, 17, "Text sekcie 17x")} << QStringList{T + "17"};
    // The \r in the search keeps "Text sekcie 3" from matching sections 30 to 39 as well, which
    // replace() would otherwise change too.
    QTest::newRow("two sections edited")
        << QList<QByteArray>{base, QByteArray(base).replace("Text sekcie 3\r", "Text 3\r")
                                       .replace("Text sekcie 30\r", "Text 30\r")}
        << QStringList{T + "3", T + "30"};
    QByteArray inserted = base;
    // Put right before the header of section 20, so 19 and 20 keep their bytes and only the new
    // section counts as changed.
    inserted.insert(inserted.indexOf(H + "20 "), H + "19.5 Nová\r\nnová\r\n\r\n");
    QTest::newRow("a section inserted") << QList<QByteArray>{base, inserted}
                                        << QStringList{T + "19.5"};
    QByteArray removed = base;
    const qsizetype from = removed.indexOf(H + "5 ");
    // Cuts from one header up to the next, so exactly one section goes. It is named as changed
    // although the new text no longer has it.
    removed.remove(from, removed.indexOf(H + "6 ") - from);
    QTest::newRow("a section removed") << QList<QByteArray>{base, removed}
                                       << QStringList{T + "5"};
    // The lines before the first header have no address, so they are named by a fixed phrase in
    // brackets.
    QTest::newRow("the lines before the first header")
        << QList<QByteArray>{base, "Úvod\r\n" + base} << QStringList{"(začiatok textu)"};
    // The second section with an address gets #1 after it, while the first keeps the plain key.
    // Only the second one differs here.
    QTest::newRow("repeated addresses")
        << QList<QByteArray>{base + H + "1 znova\r\na\r\n", base + H + "1 znova\r\nb\r\n"}
        << QStringList{T + "1#1"};
    QTest::newRow("no sections at all") << QList<QByteArray>{"a\r\n", "b\r\n"}
                                        << QStringList{"(začiatok textu)"};
    // An empty text is a version like another, and the part that vanished is the one named.
    QTest::newRow("emptied") << QList<QByteArray>{"a\r\n", ""}
                             << QStringList{"(začiatok textu)"};
    // Byte E8 followed by a plain letter is not valid UTF-8. Turning the text into a QString and
    // back would lose it, so the store has to keep raw bytes.
    QTest::newRow("code page bytes")
        << QList<QByteArray>{"ko\xE8ka\r\n", "ko\xE8ky\r\n"} << QStringList{"(začiatok textu)"};
    QByteArray merged = base;
    // A header counts only at the start of a line. With a word before it, section 8 ends and its
    // lines fall to section 7, so both are named.
    merged.replace("\r\n" + H + "8 ", "\r\nkedysi " + H + "8 ");
    QTest::newRow("a header made plain text")
        << QList<QByteArray>{base, merged} << QStringList{T + "7", T + "8"};
    QByteArray split = base;
    // The other way round: a header in the middle of a body ends section 12 early and starts 12.1
    // with the rest.
    split.replace("Text sekcie 12\r\n", "Text\r\n" + H + "12.1 Nová\r\nsekcie 12\r\n");
    QTest::newRow("a header typed into a body")
        << QList<QByteArray>{base, split} << QStringList{T + "12", T + "12.1"};
    QByteArray renamed = base;
    // The key is made from the address alone, so a new title is a change of section 9 and not a
    // removal with an insertion.
    renamed.replace(H + "9 Sekcia 9", H + "9 Deviata");
    QTest::newRow("a header line edited, its address kept")
        << QList<QByteArray>{base, renamed} << QStringList{T + "9"};
    // Only the last step counts for the names. It drops the "y" and three bytes of the closing
    // \r\n\r\n, all in section 40; the "x" at the front was already there.
    QTest::newRow("edits at both ends, one after another")
        << QList<QByteArray>{base, "x" + base, "x" + base + "y", "x" + base.left(base.size() - 3)}
        << QStringList{T + "40"};
    // The last line has no line break, and reading back must not add one.
    QTest::newRow("no line break at the end")
        << QList<QByteArray>{base + H + "99\r\nend", base + H + "99\r\nend."}
        << QStringList{T + "99"};
}

void TestVersionStore::recordsEachPairExactly()
{
    QFETCH(QList<QByteArray>, texts);
    QFETCH(QStringList, lastChanged);
    auto store = openStore();
    QStringList ids;
    for (int i = 0; i < texts.size(); ++i) {
        const VersionStore::Recorded recorded =
            store->record(texts[i], tree(i + 1), "stroj", When.addSecs(i));
        QVERIFY2(recorded.error.isEmpty(), qPrintable(recorded.error));
        QVERIFY(recorded.recorded);
        // Put in front, so the ids stand newest first like list().
        ids.prepend(recorded.version.id);
    }
    // The oldest version has nothing before it, so all of its sections count as changed.
    QCOMPARE(store->list().last().changedCount, int(SectionCut::OfFile(texts[0]).size()));
    // A store opened anew reads every version back, newest first, byte for byte.
    store.reset();
    VersionStore reader(storePath(), "Notepad");
    QCOMPARE(reader.open(false), QString());
    const QList<VersionStore::Version> versions = reader.list();
    QCOMPARE(versions.size(), texts.size());
    for (int i = 0; i < versions.size(); ++i) {
        QCOMPARE(versions[i].id, ids[i]);
        QCOMPARE(versions[i].computer, "stroj");
        // The list runs against the order of saving. With two texts, versions[0] belongs to
        // texts[1], saved one second after the first, with tree(2).
        QCOMPARE(versions[i].when, When.addSecs(texts.size() - 1 - i));
        const VersionStore::PairRead pair = reader.readPair(versions[i].id);
        QCOMPARE(pair.error, QString());
        QCOMPARE(pair.text, texts[texts.size() - 1 - i]);
        QCOMPARE(pair.tree, tree(int(texts.size()) - i));
    }
    // Compared as a list, so the order of the names matters as well as which they are.
    QCOMPARE(versions.first().changed, lastChanged);
    QCOMPARE(versions.first().changedCount, lastChanged.size());
}

void TestVersionStore::unchangedPairIsNoVersion()
{
    auto store = openStore();
    QVERIFY(store->record(notebook(3), tree(3), "stroj", When).recorded);
    const VersionStore::Recorded again = store->record(notebook(3), tree(3), "stroj", When);
    // No error and no version together mean that there was nothing to record, which is not a
    // failure.
    QCOMPARE(again.error, QString());
    QVERIFY(!again.recorded);
    // Only the tree changed: that is a version, with no section named.
    const VersionStore::Recorded treeOnly = store->record(notebook(3), tree(2), "stroj", When);
    QVERIFY(treeOnly.recorded);
    // The count covers sections of the text only, so a version may have a count of zero.
    QCOMPARE(treeOnly.version.changedCount, 0);
    QCOMPARE(store->list().size(), 2);
}

// Each row splices the last recorded text: its first `head` bytes, `middle`, its bytes
// from `tailFrom` on.
void TestVersionStore::splicedTextIsMadeFromTheLastOne_data()
{
    QTest::addColumn<qint64>("head");
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<qint64>("tailFrom");
    QTest::addColumn<QStringList>("changed");

    const QByteArray base = notebook(30);
    const qint64 in7 = base.indexOf("Text sekcie 7\r");
    QTest::newRow("a letter typed") << in7 << QByteArray("x") << in7 << QStringList{T + "7"};
    // The tail starts one byte after the head ends, so one byte of the old text is replaced. In
    // the row above both are equal, and nothing is lost.
    QTest::newRow("a letter replaced") << in7 << QByteArray("t") << in7 + 1
                                       << QStringList{T + "7"};
    const qint64 header9 = base.indexOf(H + "9 ");
    // The section sign takes two bytes in UTF-8. Without them the line is plain text, so section 8
    // takes in what was section 9.
    QTest::newRow("a header's sign taken away")
        << header9 << QByteArray() << header9 + 2 << QStringList{T + "8", T + "9"};
    // The middle goes in exactly at a header and ends with a line break, so the header of section
    // 9 still starts a line and 9 stays unchanged.
    QTest::newRow("a section typed in")
        << header9 << QByteArray(H + "8.5 Nová\r\n") << header9
        << QStringList{T + "8.5"};
    // The text lands ahead of the line break that opens the notebook, so the first header still
    // stands at the start of its line.
    QTest::newRow("at the very start") << qint64(0) << QByteArray("Úvod") << qint64(0)
                                       << QStringList{"(začiatok textu)"};
    QTest::newRow("at the very end") << qint64(base.size()) << QByteArray("koniec")
                                     << qint64(base.size()) << QStringList{T + "30"};
    // The cut runs from the body of 7 into the body of 8 and swallows the header between them: 7
    // grows and 8 is gone.
    QTest::newRow("across two sections")
        << in7 << QByteArray("spojené") << base.indexOf("Text sekcie 8\r")
        << QStringList{T + "7", T + "8"};
}

void TestVersionStore::splicedTextIsMadeFromTheLastOne()
{
    QFETCH(qint64, head);
    QFETCH(QByteArray, middle);
    QFETCH(qint64, tailFrom);
    QFETCH(QStringList, changed);
    const QByteArray base = notebook(30);
    auto store = openStore();
    // The last number is the length of the text that the splice was made from; canSplice() holds
    // it against the text recorded last.
    const VersionStore::Splice splice{head, middle, tailFrom, base.size()};
    QVERIFY(!store->canSplice(splice)); // nothing recorded yet
    QVERIFY(store->record(base, tree(3), "stroj", When).recorded);
    QVERIFY(store->canSplice(splice));
    // One byte off is enough to turn the splice down, even though its head and tail would still
    // fit the text.
    QVERIFY(!store->canSplice({head, middle, tailFrom, base.size() + 1}));
    const VersionStore::Recorded recorded = store->recordSplice(splice, tree(3), "stroj", When);
    QVERIFY2(recorded.recorded, qPrintable(recorded.error));
    QCOMPARE(recorded.version.changed, changed);
    // The same splice done by hand on the whole text, to compare with what the store put together.
    const QByteArray expected = base.left(head) + middle + base.mid(tailFrom);
    QCOMPARE(store->readPair(recorded.version.id).text, expected);
    // The next recording starts from the spliced text.
    const QByteArray next = expected + "ďalej\r\n";
    QVERIFY(store->record(next, tree(3), "stroj", When).recorded);
    QCOMPARE(store->readPair(store->list().first().id).text, next);
}

void TestVersionStore::readsOneSection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("a section")
        << T + "7" << true << QByteArray(H + "7 Sekcia 7\r\nText sekcie 7\r\n\r\n");
    QTest::newRow("the last section")
        << T + "12" << true << QByteArray(H + "12 Sekcia 12\r\nText sekcie 12\r\n\r\n");
    // An empty key asks for the lines before the first header, here a single line break.
    QTest::newRow("the lines before the first header") << QString() << true << QByteArray("\r\n");
    QTest::newRow("a repeated address")
        << T + "3#1" << true << QByteArray(H + "3 znova\r\nb\r\n");
    // A missing section is no error: found is false, the bytes are empty, and the error stays
    // empty too.
    QTest::newRow("a section that did not exist") << T + "13" << false << QByteArray();
    // The key is also the beginning of those of 10, 11 and 12, so it has to match whole.
    QTest::newRow("a prefix of an address")
        << T + "1" << true << QByteArray(H + "1 Sekcia 1\r\nText sekcie 1\r\n\r\n");
}

void TestVersionStore::readsOneSection()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, bytes);
    auto store = openStore();
    // The added section repeats address 3, which gives the row with #1 something to find.
    const VersionStore::Recorded recorded =
        store->record(notebook(12) + H + "3 znova\r\nb\r\n", tree(12), "stroj", When);
    QVERIFY(recorded.recorded);
    // A later version changes everything: the earlier one is read as it was.
    QVERIFY(store->record("iné\r\n", tree(1), "stroj", When).recorded);
    const VersionStore::SectionRead read = store->readSection(recorded.version.id, key);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.found, found);
    QCOMPARE(read.bytes, bytes);
}

void TestVersionStore::gitReadsTheStore()
{
    auto store = openStore();
    QList<QByteArray> texts = {notebook(30), notebook(30, 4, "Štvrtá"), notebook(30, 9, "9")};
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY(store->record(texts[i], tree(i + 1), "stroj", When.addSecs(i)).recorded);
    const QString path = storePath();
    int code = -1;
    // One line for each version, newest first: commit id, author, and time in seconds.
    const QList<QByteArray> log = git(path, {"log", "--format=%H %an %at", "main"}, &code)
                                      .trimmed().split('\n');
    QCOMPARE(code, 0);
    QCOMPARE(log.size(), 3);
    // The newest of the three was saved with an offset of two seconds.
    QVERIFY(log[0].endsWith(" Tarn - Notepad " + QByteArray::number(When.toSecsSinceEpoch() + 2)));
    // The first 40 characters are the commit id in hexadecimal, and the store uses that same id
    // for its version.
    QCOMPARE(QString::fromLatin1(log[0].left(40)), store->list().first().id);
    const QByteArray message = git(path, {"log", "-1", "--format=%B", "main"});
    // The computer and the changed sections stand in the commit message, where git can show them.
    QVERIFY2(message.contains("Computer: stroj\n") && message.contains("Section: " + H + "9\n"),
             message.constData());
    QCOMPARE(git(path, {"show", "main~1:Notepad.tree"}), tree(2));
    // The text's pieces in name order are the file.
    for (int back = 0; back < 3; ++back) {
        const QString rev = "main~" + QString::number(back);
        const QList<QByteArray> names =
            git(path, {"ls-tree", "-r", "--name-only", rev, "Notepad.text"}).trimmed().split('\n');
        // ls-tree lists paths sorted by name, so joining them in the order given is right only if
        // the names sort in the order of the text.
        QByteArray joined;
        for (const QByteArray &name : names)
            joined += git(path, {"show", rev + ":" + QString::fromUtf8(name)});
        // main~0 is the newest, so it goes with texts[2], and main~2 goes with texts[0].
        QCOMPARE(joined, texts[2 - back]);
    }
    // Has git check the objects and the links between them; it exits with a code other than zero
    // when it finds an error.
    git(path, {"fsck", "--strict", "--no-progress"}, &code);
    QCOMPARE(code, 0);
}

void TestVersionStore::smallPacksAreJoined()
{
    auto store = openStore();
    QList<QByteArray> texts;
    // Enough saves to go past the limit for joining more than once, so a pack that is already
    // joined has to cope with later ones.
    const int saves = VersionStore::PacksToJoin * 2 + 3;
    for (int i = 0; i < saves; ++i) {
        // Sections are taken in turn from 1 to 200, and after 200 comes 1 again. Each text starts
        // from the plain notebook, so save i = 1 edits section 2 and also puts section 1 back.
        texts << notebook(200, 1 + i % 200, "úprava " + QByteArray::number(i));
        QVERIFY(store->record(texts.last(), tree(3), "stroj", When.addSecs(i)).recorded);
    }
    const QStringList packs = QDir(storePath() + "/objects/pack").entryList({"*.pack"});
    // However many saves there were, the number of packs has to stay under the limit.
    QVERIFY2(packs.size() < VersionStore::PacksToJoin, qPrintable(packs.join(' ')));
    // No loose object is left behind either.
    const QStringList loose = QDir(storePath() + "/objects")
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Git keeps loose objects in folders named by the first two digits of their id, so any left
    // over would show up next to these two. entryList() sorts by name, which fixes the order here.
    QCOMPARE(loose, (QStringList{"info", "pack"}));
    VersionStore reader(storePath(), "Notepad");
    QCOMPARE(reader.open(false), QString());
    const QList<VersionStore::Version> versions = reader.list();
    QCOMPARE(versions.size(), saves);
    // Joining must lose no version, so every text is read again, not just the newest.
    for (int i = 0; i < saves; ++i)
        QCOMPARE(reader.readPair(versions[i].id).text, texts[saves - 1 - i]);
    int code = -1;
    git(storePath(), {"fsck", "--strict", "--no-progress"}, &code);
    QCOMPARE(code, 0);
}

void TestVersionStore::largeVersionIsPackedWhole()
{
    // Many sections, some of them the very same bytes (one object for all of them).
    QByteArray text = notebook(1500);
    for (int i = 0; i < 3; ++i)
        text += H + "1 Sekcia 1\r\nText sekcie 1\r\n\r\n";
    auto store = openStore();
    const VersionStore::Recorded first = store->record(text, tree(3), "stroj", When);
    QVERIFY2(first.recorded, qPrintable(first.error));
    // Drops the three repeated sections and edits section 700, so most of the objects can be
    // shared with the first version.
    const VersionStore::Recorded second =
        store->record(notebook(1500, 700, "zmena"), tree(3), "stroj", When.addSecs(1));
    QVERIFY(second.recorded);
    // One pack for each version, even for the first with its more than 1500 sections.
    QCOMPARE(QDir(storePath() + "/objects/pack").entryList({"*.pack"}).size(), 2);
    VersionStore reader(storePath(), "Notepad");
    QCOMPARE(reader.open(false), QString());
    QCOMPARE(reader.readPair(first.version.id).text, text);
    QCOMPARE(reader.readPair(second.version.id).text, notebook(1500, 700, "zmena"));
    int code = -1;
    git(storePath(), {"fsck", "--strict", "--no-progress"}, &code);
    QCOMPARE(code, 0);
}

void TestVersionStore::checkTellsStoresApart_data()
{
    QTest::addColumn<QString>("kind");
    // Passed as int, which a test column and QCOMPARE handle without further declaration.
    QTest::addColumn<int>("fault");

    QTest::newRow("sound") << "" << int(VersionStore::Fault::None);
    QTest::newRow("another program's folder") << "another program's folder"
                                              << int(VersionStore::Fault::Foreign);
    QTest::newRow("an unmarked repository") << "an unmarked repository"
                                            << int(VersionStore::Fault::Foreign);
    QTest::newRow("another notebook's mark") << "another notebook's mark"
                                             << int(VersionStore::Fault::OtherNotebook);
    QTest::newRow("half-written") << "half-written" << int(VersionStore::Fault::Broken);
    QTest::newRow("newest version missing") << "newest version missing"
                                            << int(VersionStore::Fault::Broken);
}

void TestVersionStore::checkTellsStoresApart()
{
    QFETCH(QString, kind);
    QFETCH(int, fault);
    // The sound store is held by a temporary object that is gone before Check() looks, so Check()
    // has only the files on disk to go by.
    if (kind.isEmpty())
        QVERIFY(openStore()->record(notebook(2), tree(2), "stroj", When).recorded);
    else
        makeStore(kind, storePath());
    QCOMPARE(int(VersionStore::Check(storePath(), "Notepad").fault), fault);
}

void TestVersionStore::locatePassesOverUnfitStores()
{
    makeStore("another program's folder", storePath());
    // Takes the second name, the one with -2, so that both the first and the second place are
    // unfit.
    makeStore("half-written", m_dir->filePath(VersionStore::StoreName("Notepad", 2)));
    const QByteArray before = snapshot(m_dir->path());
    VersionStore::Location location = VersionStore::Locate(m_dir->path(), "Notepad");
    // Names are tried in order, and the first one free or fit is taken. Here the first two are
    // refused, which leaves -3.
    QCOMPARE(location.path, m_dir->filePath(".Notepad.history-3"));
    // Locate() only says where a store would go; making it is left to open(true), as the snapshot
    // below confirms.
    QVERIFY(!location.exists);
    QCOMPARE(location.refused.size(), 2);
    QCOMPARE(location.refused[0].fault, VersionStore::Fault::Foreign);
    QCOMPARE(location.refused[1].fault, VersionStore::Fault::Broken);
    QCOMPARE(snapshot(m_dir->path()), before);
    // Once made, the store aside is the one found.
    VersionStore aside(location.path, "Notepad");
    QCOMPARE(aside.open(true), QString());
    QVERIFY(aside.record(notebook(2), tree(2), "stroj", When).recorded);
    location = VersionStore::Locate(m_dir->path(), "Notepad");
    QCOMPARE(location.path, m_dir->filePath(".Notepad.history-3"));
    QVERIFY(location.exists);
}

void TestVersionStore::refusesAnotherNotebooksText()
{
    auto store = openStore();
    QVERIFY(store->record(notebook(5), tree(5), "stroj", When).recorded);
    const QByteArray before = snapshot(storePath());
    // A second object on the same path, as a new session would have, so the comparison rests on
    // what the store holds on disk.
    VersionStore again(storePath(), "Notepad");
    QCOMPARE(again.open(false), QString());
    const QByteArray other = H + "X Iný\r\n" + H + "Y Iný\r\n";
    // The last argument asks for a check that the text belongs to this notebook. readsOneSection()
    // leaves it out, and there an unrelated text is recorded.
    const VersionStore::Recorded refused = again.record(other, tree(1), "stroj", When, true);
    QCOMPARE(refused.fault, VersionStore::Fault::OtherNotebook);
    QVERIFY(!refused.recorded);
    // The refusal has to come before anything is written, even objects that nothing would point
    // to.
    QCOMPARE(snapshot(storePath()), before);
    // The same notebook with one section in common is this notebook.
    const VersionStore::Recorded same =
        again.record(other + H + "3 Sekcia 3\r\n", tree(1), "stroj", When, true);
    // Section 3 has no body here, so its bytes differ from the stored ones: the shared header is
    // enough. The same object goes on working after the refusal.
    QCOMPARE(same.fault, VersionStore::Fault::None);
    QVERIFY(same.recorded);
}

// No test here needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestVersionStore)
#include "tst_versionstore.moc"
