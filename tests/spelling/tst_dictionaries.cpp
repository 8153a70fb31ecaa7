/*
 * Checks spelling against real dictionaries installed on the system and against small ones written
 * into temporary folders. Folders are searched for pairs of files, a pair is opened into a
 * dictionary or an error text, and opened dictionaries are added to a set that answers for them
 * together. The tests follow that path: verdicts and suggestions of one or two languages,
 * encodings, personal and ignored words, broken files and the search itself. The Slovak and US
 * English hunspell dictionaries must be installed, otherwise the run stops at its start.
 */
#include "spelling/dictionaries.h"
#include "spelling/dictionary.h"

#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The dictionaries installed on the system by the name given.
Dictionary::Files installed(const QString &name)
{
    // Searches the standard folders anew on each call. An unknown name gives an empty Files, which
    // initTestCase() recognises by its empty name.
    const QList<Dictionary::Files> all = Dictionary::Installed(Dictionary::StandardFolders());
    for (const Dictionary::Files &files : all) {
        if (files.name == name)
            return files;
    }
    return {};
}

// Loads a fresh dictionary on each call and hands it to the caller, who passes it on to a set. The
// error text is dropped, so tests that look at it call Dictionary::Open() themselves.
std::unique_ptr<Dictionary> open(const Dictionary::Files &files)
{
    Dictionary::Opened opened = Dictionary::Open(files);
    // The member of a local object is not moved by a plain return, and a unique_ptr cannot be
    // copied.
    return std::move(opened.dictionary);
}

} // namespace

class TestDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void bothLanguagesAtOnce_data();
    void bothLanguagesAtOnce();
    void suggestionsFromEachDictionary();
    void wordsInTheDictionarysEncoding();
    void personalWordsKeptForGood();
    void ignoredWordsOnlyForTheRun();
    void brokenFilesAreNamed_data();
    void brokenFilesAreNamed();
    void installedByFolder();
};

void TestDictionaries::initTestCase()
{
    // Sends the writable standard locations to test folders, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // A missing dictionary fails here, and the other tests are then not run. The text is the
    // condition that was not met.
    QVERIFY2(!installed("sk_SK").name.isEmpty(), "hunspell-sk is installed");
    QVERIFY2(!installed("en_US").name.isEmpty(), "hunspell-en-us is installed");
}

void TestDictionaries::bothLanguagesAtOnce_data()
{
    QTest::addColumn<QString>("word");
    // The three flags are the expected verdicts of a set with Slovak alone, with English alone and
    // with both. In these rows the third is true exactly when one of the first two is.
    QTest::addColumn<bool>("slovakOnly");
    QTest::addColumn<bool>("englishOnly");
    QTest::addColumn<bool>("both");

    QTest::newRow("slovak word") << "mačka" << true << false << true;
    QTest::newRow("slovak inflected") << "mačkami" << true << false << true;
    QTest::newRow("english word") << "weather" << false << true << true;
    QTest::newRow("english apostrophe") << "don't" << false << true << true;
    // Typed with the curly apostrophe, the word must get the same verdict as the row above with
    // the straight one.
    QTest::newRow("typographic apostrophe") << "don’t" << false << true << true;
    QTest::newRow("english hyphenated") << "well-known" << false << true << true;
    QTest::newRow("misspelt slovak") << "mačkaa" << false << false << false;
    QTest::newRow("misspelt english") << "wheaterr" << false << false << false;
}

void TestDictionaries::bothLanguagesAtOnce()
{
    QFETCH(QString, word);
    QFETCH(bool, slovakOnly);
    QFETCH(bool, englishOnly);
    QFETCH(bool, both);

    // Three separate sets, so that a verdict kept by one cannot reach another.
    Dictionaries slovak;
    slovak.add(open(installed("sk_SK")));
    Dictionaries english;
    english.add(open(installed("en_US")));
    Dictionaries together;
    together.add(open(installed("sk_SK")));
    together.add(open(installed("en_US")));
    // The names come back in the order in which the dictionaries were added.
    QCOMPARE(together.names(), QStringList({"sk_SK", "en_US"}));

    QCOMPARE(slovak.isCorrect(word), slovakOnly);
    QCOMPARE(english.isCorrect(word), englishOnly);
    QCOMPARE(together.isCorrect(word), both);
    QCOMPARE(together.isCorrect(word), both); // the kept verdict
}

void TestDictionaries::suggestionsFromEachDictionary()
{
    Dictionaries together;
    together.add(open(installed("sk_SK")));
    together.add(open(installed("en_US")));
    const QStringList forSlovak = together.suggestions(u"mačkaa");
    // English was added second and Slovak first, yet the order of adding is not what is checked:
    // "mačka" is one letter away from the word and has to lead the merged list.
    QCOMPARE(forSlovak.first(), "mačka"); // the nearest first, whichever dictionary
    QVERIFY(forSlovak.size() <= 5);
    // One added letter turns "wether" into "weather" or into "whether", so either is accepted.
    const QStringList forEnglish = together.suggestions(u"wether");
    QVERIFY2(forEnglish.contains("weather") || forEnglish.contains("whether"),
             qPrintable(forEnglish.join(',')));
    QVERIFY(forEnglish.size() <= 5);
}

// A dictionary whose affix file declares a single-byte code page: words go to it in that
// code page and its suggestions come back as text.
void TestDictionaries::wordsInTheDictionarysEncoding()
{
    QTemporaryDir dir;
    QStringEncoder latin2("ISO-8859-2");
    // Qt's built-in converters do not include this code page; it is there only when Qt is built
    // with ICU. Without it the word list below would be wrong.
    QVERIFY(latin2.isValid());
    TestFiles::writeBytes(dir.filePath("xx_XX.aff"), "SET ISO8859-2\nTRY \xE8\xB9\x61\n");
    // A word list starts with its number of words, here 2, and the words follow in the code page
    // that the affix file declares.
    TestFiles::writeBytes(dir.filePath("xx_XX.dic"),
                          "2\n" + QByteArray(latin2.encode(QStringLiteral(u"kočka\nšálka\n"))));
    const QList<Dictionary::Files> found = Dictionary::Installed({dir.path()});
    QCOMPARE(found.size(), 1);
    // Opened directly instead of through open(), so that a failure can show the error text.
    Dictionary::Opened opened = Dictionary::Open(found.first());
    QVERIFY2(opened.dictionary, qPrintable(opened.error));
    QVERIFY(opened.dictionary->spell(QStringLiteral(u"kočka")));
    QVERIFY(opened.dictionary->spell(QStringLiteral(u"šálka")));
    // Differs from "kočka" only by the caron, so it would pass if the conversion reduced č to c.
    QVERIFY(!opened.dictionary->spell(QStringLiteral(u"kocka")));
    QVERIFY(!opened.dictionary->spell(QStringLiteral(u"日本"))); // not in its code page
    QVERIFY(opened.dictionary->suggest(QStringLiteral(u"kočkaa")).contains(u"kočka"));
}

void TestDictionaries::personalWordsKeptForGood()
{
    QTemporaryDir dir;
    // The folder sub does not exist, so adding the first word has to create it.
    const QString file = dir.filePath("sub/personal-words.txt");
    {
        // This set is gone before the second one is made, so the later one can know the words only
        // from the file.
        Dictionaries first(file);
        first.add(open(installed("sk_SK")));
        QVERIFY(!first.isCorrect(u"Tarnoteka"));
        QVERIFY(first.addPersonal("Tarnoteka"));
        QVERIFY(first.isCorrect(u"Tarnoteka"));
        QVERIFY(first.addPersonal("gitnúť"));
        // The word was added in lower case and must be accepted with a capital first letter too.
        QVERIFY(first.isCorrect(u"Gitnúť")); // at a sentence's start
    }
    // One word to a line in the order of adding, in UTF-8 and each ended by a single newline.
    QCOMPARE(TestFiles::readBytes(file), QString("Tarnoteka\ngitnúť\n").toUtf8());
    Dictionaries later(file);
    later.add(open(installed("sk_SK")));
    QVERIFY(later.isCorrect(u"Tarnoteka"));
    QVERIFY(later.isCorrect(u"gitnúť"));
    // A personal word counts as a whole word; one letter more makes it unknown again.
    QVERIFY(!later.isCorrect(u"Tarnotekaa"));
}

void TestDictionaries::ignoredWordsOnlyForTheRun()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("personal-words.txt");
    {
        Dictionaries first(file);
        first.add(open(installed("sk_SK")));
        QVERIFY(!first.isCorrect(u"Kvakvak"));
        first.ignore("Kvakvak");
        QVERIFY(first.isCorrect(u"Kvakvak"));
    }
    // Ignoring a word must not even create the file, which is why the second set, given the same
    // path, does not know it.
    QVERIFY(!QFile::exists(file));
    Dictionaries later(file);
    later.add(open(installed("sk_SK")));
    QVERIFY(!later.isCorrect(u"Kvakvak"));
}

// A dictionary that cannot be used is named in its message; the others work.
void TestDictionaries::brokenFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("affix");
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("named"); // the file the message names

    // The length of 10 is given because the data has zero bytes, at which a plain literal would be
    // cut off. The literal is split after \x7F since the E that follows is a hexadecimal digit and
    // would be read as part of the escape.
    QTest::newRow("words file is binary") << QByteArray("SET UTF-8\n")
                                          << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10)
                                          << "xx_XX.dic";
    // The first line should be the number of words, and "slovo" is no number.
    QTest::newRow("words file without its count") << QByteArray("SET UTF-8\n")
                                                   << QByteArray("slovo\nine\n") << "xx_XX.dic";
    // Starts with a zero byte, so without the length of 6 the array would be empty.
    QTest::newRow("affix file is binary") << QByteArray("\0\x01\x02SET", 6)
                                          << QByteArray("1\nslovo\n") << "xx_XX.aff";
    // The word list is in order here, so the message has to name the affix file, where the
    // encoding is declared.
    QTest::newRow("unknown encoding") << QByteArray("SET NO-SUCH-CODEPAGE\n")
                                      << QByteArray("1\nslovo\n") << "xx_XX.aff";
}

void TestDictionaries::brokenFilesAreNamed()
{
    QFETCH(QByteArray, affix);
    QFETCH(QByteArray, words);
    QFETCH(QString, named);

    QTemporaryDir dir;
    TestFiles::writeBytes(dir.filePath("xx_XX.aff"), affix);
    TestFiles::writeBytes(dir.filePath("xx_XX.dic"), words);
    const QList<Dictionary::Files> found = Dictionary::Installed({dir.path()});
    // The pair is still found, because the search goes by file names and the contents are judged
    // only when it is opened.
    QCOMPARE(found.size(), 1);
    const Dictionary::Opened opened = Dictionary::Open(found.first());
    QVERIFY(!opened.dictionary);
    QVERIFY2(opened.error.contains(QDir::toNativeSeparators(dir.filePath(named))),
             qPrintable(opened.error));

    // A set without the broken dictionary still tells right from wrong.
    Dictionaries rest;
    rest.add(open(installed("sk_SK")));
    QVERIFY(rest.isCorrect(u"mačka"));
    QVERIFY(!rest.isCorrect(u"mačkaa"));
}

// Dictionaries are found by their two files; the first folder that has a name gives it;
// hyphenation patterns and lone files are no dictionaries; no folder, no dictionary.
void TestDictionaries::installedByFolder()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir empty;
    // The contents do not matter, since nothing is opened here. hyph_sk has both files and is
    // passed over for its name, while lone has no word list.
    for (const char *name : {"aa_AA.aff", "aa_AA.dic", "hyph_sk.aff", "hyph_sk.dic",
                                "lone.aff"}) {
        TestFiles::writeBytes(first.filePath(QString::fromLatin1(name)), "1\nx\n");
    }
    for (const char *name : {"aa_AA.aff", "aa_AA.dic", "bb_BB.aff", "bb_BB.dic"})
        TestFiles::writeBytes(second.filePath(QString::fromLatin1(name)), "1\nx\n");

    const QList<Dictionary::Files> found =
        Dictionary::Installed({first.path(), second.path(), empty.path() + "/none"});
    // Of the nine files two names remain: aa_AA from the first folder, which hides the one in the
    // second, and bb_BB from the second. The third folder does not exist and adds nothing.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].name, "aa_AA");
    QCOMPARE(found[0].wordsPath, first.filePath("aa_AA.dic"));
    QCOMPARE(found[1].name, "bb_BB");
    QCOMPARE(found[1].affixPath, second.filePath("bb_BB.aff"));
    QVERIFY(Dictionary::Installed({empty.path()}).isEmpty());
}

QTEST_GUILESS_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
