/*
 * Checks the reading and writing of a notebook's text: bytes to editor text with a guess at the
 * encoding, and editor text back to bytes with CR LF breaks. Tables give exact results for chosen
 * bytes, while the random tests compare the fast ways (decoding in pieces, splicing an edit into
 * the old file) with DecodeText and EncodeTextFile, which work on the whole. Results depend on the
 * system code page, a setting shared by all tests, so tests that rely on it set it before they
 * decode and cleanup() resets it.
 */
#include "storage/textfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace TextFile;

namespace {

// Byte and UTF-16 literals that may hold NUL.
template<qsizetype N>
QByteArray bytes(const char (&s)[N])
{
    // N counts the literal's closing NUL, so N - 1 leaves it out and keeps those inside: "a\0b"
    // gives 3 bytes. Made from a plain char pointer, the array would end after the a.
    return QByteArray(s, N - 1);
}

// The same for UTF-16 units: u"a\0\n" gives 3 units. QChar has the size and layout of char16_t,
// which the cast relies on.
template<qsizetype N>
QString text(const char16_t (&s)[N])
{
    // Not fromUtf16(): that would take a leading U+FEFF for a byte-order mark.
    return QString(reinterpret_cast<const QChar *>(s), N - 1);
}


} // namespace

// The slots whose names begin with "any" use fixed seeds, so a failing round comes up again on the
// next run. Changing the number or order of the random calls changes all the rounds after it.
class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void decodeText_data();
    void decodeText();
    void anyBytesGiveEditorForm();
    void decodeInPieces_data();
    void decodeInPieces();
    void anyBytesDecodeInPiecesAsWhole();
    void readInPieces_data();
    void readInPieces();
    void anyUnitsEncodeAsQtDoes();
    void splicedFileIsTheWholeEncoding();
    void guesses_data();
    void guesses();
    void largeBinaryFileIsRefused();
    void systemCodePage_data();
    void systemCodePage();
    void readTextFile_data();
    void readTextFile();
    void firstLines_data();
    void firstLines();
    void missingFile();
    void unreadableFile();
    void writeTextFile_data();
    void writeTextFile();
    void canonicalFiles_data();
    void canonicalFiles();
    void writeIntoMissingDirectory();
};

// QTest calls this after every test function and data row, also when a check failed and returned
// early. The code page set for one row therefore cannot leak into the next.
void TestTextFile::cleanup()
{
    SetSystemCodePageForTesting(QString());
}

// Rows of file bytes, the system code page, and the text and encoding name expected.
// decodeInPieces runs over the same rows, so a row added here is also checked there against
// decoding in pieces.
void TestTextFile::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    const QString cp1250("windows-1250");
    // An empty file has no encoding name and gets no final line break, unlike a file with any text
    // in it.
    QTest::newRow("empty file") << QByteArray() << cp1250 << "" << "";
    QTest::newRow("LF") << bytes("a\nb\n") << cp1250 << "a\nb\n" << "utf8";
    QTest::newRow("CR LF") << bytes("a\r\nb\r\n") << cp1250 << "a\nb\n" << "utf8";
    QTest::newRow("lone CR") << bytes("a\rb\r") << cp1250 << "a\nb\n" << "utf8";
    QTest::newRow("lone CR at end") << bytes("a\r\nb\r") << cp1250 << "a\nb\n" << "utf8";
    // The editor's text ends in a line break even if the file does not, so a missing one is added.
    QTest::newRow("no final break") << bytes("a\r\nb") << cp1250 << "a\nb\n" << "utf8";
    // The first CR stands alone and the second belongs to the LF, hence two breaks and not three.
    QTest::newRow("CR CR LF is two breaks") << bytes("a\r\r\nb") << cp1250 << "a\n\nb\n" << "utf8";
    QTest::newRow("LF CR is two breaks") << bytes("a\n\rb") << cp1250 << "a\n\nb\n" << "utf8";
    QTest::newRow("only line breaks") << bytes("\r\n\n\r") << cp1250 << "\n\n\n" << "utf8";
    QTest::newRow("UTF-8 letters") << bytes("ko\xC4\x8Dka \xC2\xA7") << cp1250
                                   << QString::fromUtf8("kočka §\n") << "utf8";
    // The NUL after the last break counts as text, a line of its own, so a final break is added
    // behind it.
    QTest::newRow("NUL bytes") << bytes("a\0b\r\n\0") << cp1250 << text(u"a\0b\n\0\n")
                               << "utf8";

    // One byte that is not UTF-8 and no UTF-8 letter to speak against it: the whole file is read
    // in the system code page.
    QTest::newRow("invalid UTF-8 in the middle")
        << bytes("Obsah\r\nko\xE8ka\r\nkoniec\r\n") << cp1250
        << QString::fromUtf8("Obsah\nkočka\nkoniec\n") << cp1250;
    // One valid two-byte letter against one stray byte: the tie goes to UTF-8. Only the stray byte
    // is read through the code page, so both come out as the same letter.
    QTest::newRow("valid UTF-8 beside an invalid byte")
        << bytes("\xC4\x8D \xE8") << cp1250 << QString::fromUtf8("č č\n") << "utf8";
    // Two stray bytes outweigh one valid letter, so the code page is used for everything, and C4
    // 8D is read as two letters as well.
    QTest::newRow("more stray bytes than UTF-8 characters")
        << bytes("\xC4\x8D \xE8\xE8") << cp1250 << QString::fromUtf8("ÄŤ čč\n") << cp1250;
    // C4 opens a two-byte sequence that never ends. It counts as not being UTF-8 rather than being
    // dropped or replaced.
    QTest::newRow("sequence cut at the end")
        << bytes("ko\xC4") << cp1250 << QString::fromUtf8("koÄ\n") << cp1250;
    // ED A0 80 would be U+D800, half of a surrogate pair. UTF-8 does not allow it, so its three
    // bytes become three code page letters.
    QTest::newRow("encoded surrogate") << bytes("\xED\xA0\x80") << cp1250
                                       << QString::fromUtf8("í\u00A0€\n") << cp1250;
    QTest::newRow("overlong form") << bytes("\xC0\xAF") << cp1250
                                   << QString::fromUtf8("ŔŻ\n") << cp1250;
    // The bytes have already been found not to be UTF-8, so a system page of UTF-8 is of no help.
    // ISO-8859-1, which has a character for every byte, takes its place.
    QTest::newRow("system code page is UTF-8")
        << bytes("ko\xE8ka") << "UTF-8" << QString::fromUtf8("koèka\n") << "ISO-8859-1";
    QTest::newRow("code page that cannot hold the bytes")
        << bytes("ko\xE8ka") << "US-ASCII" << QString::fromUtf8("koèka\n") << "ISO-8859-1";
    QTest::newRow("code page the converter does not know")
        << bytes("ko\xE8ka") << "x-no-such-page" << QString::fromUtf8("koèka\n")
        << "ISO-8859-1";

    QTest::newRow("BOM") << bytes("\xEF\xBB\xBF" "a\r\n") << cp1250 << "a\n" << "utf8bom";
    // A mark with nothing after it still names the encoding, though the text is empty.
    QTest::newRow("BOM followed by nothing") << bytes("\xEF\xBB\xBF") << cp1250 << ""
                                             << "utf8bom";
    // Only the first mark is taken off. The second is the character U+FEFF and belongs to the
    // text.
    QTest::newRow("second BOM is text")
        << bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << cp1250 << text(u"\uFEFFa\n")
        << "utf8bom";
    // The mark is not believed when the bytes after it are not UTF-8: it is dropped and the rest
    // is read in the code page.
    QTest::newRow("BOM before code page bytes")
        << bytes("\xEF\xBB\xBF" "ko\xE8ka") << cp1250 << QString::fromUtf8("kočka\n")
        << cp1250;

    // 0x0D and 0x0A occur inside UTF-16 characters: U+010D is 0D 01 in LE.
    QTest::newRow("UTF-16 LE") << bytes("\xFF\xFEk\0\x0D\x01\r\0\n\0b\0\n\0") << cp1250
                               << QString::fromUtf8("kč\nb\n") << "ucs2le";
    // The breaks are looked for after decoding, in units, not in bytes; a missing final one is
    // added as in UTF-8.
    QTest::newRow("UTF-16 LE without final break")
        << bytes("\xFF\xFE" "a\0\r\0b\0") << cp1250 << "a\nb\n" << "ucs2le";
    QTest::newRow("UTF-16 BE") << bytes("\xFE\xFF\0k\x01\x0D\0\r\0\n\0b\0\r") << cp1250
                               << QString::fromUtf8("kč\nb\n") << "ucs2be";
    QTest::newRow("UTF-16 BE without final break")
        << bytes("\xFE\xFF\0a\0\n\0b") << cp1250 << "a\nb\n" << "ucs2be";
    QTest::newRow("UTF-16 second mark is text")
        << bytes("\xFF\xFE\xFF\xFE" "a\0") << cp1250 << text(u"\uFEFFa\n") << "ucs2le";
    QTest::newRow("UTF-16 mark only") << bytes("\xFF\xFE") << cp1250 << "" << "ucs2le";
    // The last byte is half a unit and becomes U+FFFD, so the loss can be seen in the text.
    QTest::newRow("UTF-16 with an odd last byte")
        << bytes("\xFF\xFE" "a\0b") << cp1250 << QString::fromUtf8("a\uFFFD\n") << "ucs2le";

    // The declaration goes before the system code page, here a different one, and stays in the
    // text as its first line.
    QTest::newRow("declared windows-1250")
        << bytes("{%encoding windows-1250}\r\nko\xE8ka\r\n") << "ISO-8859-1"
        << QString::fromUtf8("{%encoding windows-1250}\nkočka\n") << "windows-1250";
    // A space ends the name, so the closing brace is not needed. The encoding is reported as
    // written, "latin2", not under a standard name.
    QTest::newRow("declared name ended by a space")
        << bytes("{%encoding latin2 text\r\n\xE8") << cp1250
        << QString::fromUtf8("{%encoding latin2 text\nč\n") << "latin2";
    QTest::newRow("declared name ended by TAB")
        << bytes("{%encoding latin2\t\xE8") << cp1250
        << QString::fromUtf8("{%encoding latin2\tč\n") << "latin2";
    QTest::newRow("declared name ended by the end")
        << bytes("{%encoding cp1250") << "ISO-8859-1" << "{%encoding cp1250\n" << "cp1250";
    QTest::newRow("declared name ended by the line")
        << bytes("{%encoding cp1250\r\nko\xE8ka") << "ISO-8859-1"
        << QString::fromUtf8("{%encoding cp1250\nkočka\n") << "cp1250";
    // An unknown name is passed over and the file is judged as if nothing were declared.
    QTest::newRow("declared name unknown, UTF-8 text")
        << bytes("{%encoding x-no-such}\r\n\xC4\x8D") << cp1250
        << QString::fromUtf8("{%encoding x-no-such}\nč\n") << "utf8";
    QTest::newRow("declared name unknown, code page text")
        << bytes("{%encoding x-no-such}\r\n\xE8") << cp1250
        << QString::fromUtf8("{%encoding x-no-such}\nč\n") << cp1250;
    // The declaration was read as single bytes, so the file cannot be UTF-16, whatever it says.
    QTest::newRow("declared UTF-16 cannot carry its declaration")
        << bytes("{%encoding UTF-16LE}\r\nab") << cp1250 << "{%encoding UTF-16LE}\nab\n"
        << "utf8";
    QTest::newRow("declared UTF-8 but not UTF-8")
        << bytes("{%encoding UTF-8}\r\n\xE8") << cp1250
        << QString::fromUtf8("{%encoding UTF-8}\nč\n") << cp1250;
    QTest::newRow("declared empty name")
        << bytes("{%encoding }\r\n") << cp1250 << "{%encoding }\n" << "utf8";
    // The name must not be cut at the NUL: "latin2" alone is a known name and would be reported in
    // place of the system page.
    QTest::newRow("declared name with a NUL")
        << bytes("{%encoding latin2\0x}\r\n\xE8") << cp1250
        << text(u"{%encoding latin2\0x}\n\u010D\n") << cp1250;
    // The declaration counts only from the first byte. The space before it leaves the choice to
    // the system page, and E8 is read by windows-1252.
    QTest::newRow("declaration not at the start")
        << bytes(" {%encoding latin2}\r\n\xE8") << "windows-1252"
        << QString::fromUtf8(" {%encoding latin2}\nè\n") << "windows-1252";
}

void TestTextFile::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    // Must come before DecodeText, which takes the code page at the time it runs.
    SetSystemCodePageForTesting(codePage);
    const ReadResult result = DecodeText(bytes);
    QVERIFY(result.exists);
    QCOMPARE(result.text, text);
    QCOMPARE(result.encoding, encoding);
    QCOMPARE(result.error, QString());
}

// Random bytes built from the characters the reader treats specially.
void TestTextFile::anyBytesGiveEditorForm()
{
    const QByteArray alphabet = bytes("\r\n\0\xEF\xBB\xBF\xFF\xFE\xC4\x8D\xE8\x80\xF0\x90\xC0"
                                      "{%encoding }\t");
    // Each round starts with one of these, so that marks and declarations, rare by chance alone,
    // come up often at the place where they count.
    const QByteArray prefixes[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF",
                                   "{%encoding cp1250}", "{%encoding UTF-16BE "};
    QRandomGenerator random(20261215);
    SetSystemCodePageForTesting("windows-1250");
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = prefixes[random.bounded(int(std::size(prefixes)))];
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            bytes.append(alphabet[random.bounded(alphabet.size())]);

        const ReadResult result = DecodeText(bytes);
        // Percent-encoded, the failing bytes can be read in the message; a NUL among them shows as
        // %00 and does not cut it short.
        const QByteArray shown = bytes.toPercentEncoding();
        QVERIFY2(!result.text.contains(u'\r'), shown.constData());
        QVERIFY2(result.text.isEmpty() || result.text.endsWith(u'\n'), shown.constData());
        // The encoding name is empty for an empty file and for no other.
        QVERIFY2(result.encoding.isEmpty() == bytes.isEmpty(), shown.constData());
        QVERIFY2(result.encoding != "???" && result.error.isEmpty(), shown.constData());
        // Saved as the notebook is saved, the text reads back unchanged, a leading
        // U+FEFF and a declaration included.
        QVERIFY2(DecodeText(EncodeTextFile(result.text)).text == result.text,
                 shown.constData());
        // A file taken for the saved form of its text is that, byte for byte.
        if (result.canonical)
            QVERIFY2(EncodeTextFile(result.text) == bytes, shown.constData());
    }
}

namespace {

// What DecodeUtf8InPieces gives for `bytes` in pieces of `pieceBytes`, the pieces checked
// against the result: whole lines each, and together the whole text.
std::optional<ReadResult> decodedInPieces(const QByteArray &bytes, qsizetype pieceBytes)
{
    QStringList pieces;
    // The callback takes every piece; returning false would end the decoding with no result. No
    // result also means that the bytes are not plain UTF-8.
    std::optional<ReadResult> result = DecodeUtf8InPieces(
        bytes, pieceBytes, [&pieces](const QString &piece) {
            pieces.append(piece);
            return true;
        });
    const QByteArray shown = bytes.toPercentEncoding();
    if (result) {
        // The last piece is left out of the check for a final line break; the comparison after the
        // loop covers its content.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            QTest::qVerify(pieces.at(i).endsWith(u'\n'), "piece ends a line", shown.constData(), __FILE__,
                           __LINE__);
        // The functions behind QVERIFY and QCOMPARE are called directly, because the macros return
        // without a value, which does not compile in a function that has one. A failure is
        // recorded, but the function goes on.
        QTest::qCompare(pieces.join(QString()), result->text, "pieces", "text", __FILE__,
                        __LINE__);
    }
    return result;
}

// Compares the fields one by one, so a field added to ReadResult has to be added here or a
// difference in it goes unnoticed.
bool sameRead(const ReadResult &a, const ReadResult &b)
{
    return a.exists == b.exists && a.text == b.text && a.encoding == b.encoding
           && a.guess == b.guess && a.strayBytes == b.strayBytes && a.error == b.error
           && a.canonical == b.canonical;
}

} // namespace

// Fills in the same columns; the test does not fetch "text", since it takes DecodeText as the
// measure.
void TestTextFile::decodeInPieces_data()
{
    decodeText_data();
}

// Plain UTF-8 goes in pieces, read as the whole is; anything else is left to DecodeText.
void TestTextFile::decodeInPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codePage);
    QFETCH(QString, encoding);

    SetSystemCodePageForTesting(codePage);
    const ReadResult whole = DecodeText(bytes);
    // Bytes that may go in pieces: UTF-8 with or without a mark, nothing guessed, no NUL and no
    // declaration, not even one with an unknown name that ends up as utf8. An empty file is not
    // among them, as its encoding name is empty.
    const bool plain = (encoding == "utf8" || encoding == "utf8bom")
                       && whole.guess == Guess::None && !bytes.contains('\0')
                       && !bytes.startsWith("{%encoding ");
    // One byte asks for the smallest pieces, 3 lets the limit fall inside letters and CR LF pairs,
    // and 1 MiB is more than any row holds.
    for (const qsizetype pieceBytes : {1, 3, 1 << 20}) {
        const std::optional<ReadResult> inPieces = decodedInPieces(bytes, pieceBytes);
        QCOMPARE(inPieces.has_value(), plain);
        if (inPieces)
            QVERIFY(sameRead(*inPieces, whole));
    }
    // Declining a piece stops the decoding; what the result begins with is kept.
    if (plain) {
        // A mark followed by nothing has no piece to decline, so that row still gives a result,
        // with an empty text.
        const auto declined = DecodeUtf8InPieces(bytes, 1, [](const QString &) { return false; });
        QCOMPARE(declined.has_value(), whole.text.isEmpty());
        // The last argument is what the result's text starts with, and the decoded text is added
        // behind it.
        const auto begun = DecodeUtf8InPieces(bytes, 1, [](const QString &) { return true; },
                                              QStringLiteral("prefix\n"));
        QCOMPARE(begun->text, "prefix\n" + whole.text);
    }
}

// Random bytes of the characters the reader treats specially, in random pieces: well-formed
// ones mostly, now and then a byte no UTF-8 character or plain text has.
void TestTextFile::anyBytesDecodeInPiecesAsWhole()
{
    const QByteArrayList wellFormed = {"a", " ", "\r", "\n", "\r\n", "\xC4\x8D",
                                       "\xF0\x90\x80\x80", "\xEF\xBB\xBF", "{%encoding "};
    // The NUL needs this constructor: from a "\0" literal the array would be empty and the round
    // would have no stray byte.
    const QByteArrayList stray = {QByteArray(1, '\0'), "\xE8", "\x80", "\xC4"};
    QRandomGenerator random(20261218);
    SetSystemCodePageForTesting("windows-1250");
    int inPieces = 0;
    for (int round = 0; round < 3000; ++round) {
        // One file in four begins with a mark, which is dropped only there; the marks among the
        // pieces further in are text.
        QByteArray file = random.bounded(4) == 0 ? bytes("\xEF\xBB\xBF") : QByteArray();
        const int length = random.bounded(20);
        for (int i = 0; i < length; ++i) {
            // One draw in twenty is a stray byte. More of them would leave too few files for the
            // comparison, because one is enough to stop the decoding in pieces.
            const QByteArrayList &from = random.bounded(20) == 0 ? stray : wellFormed;
            file.append(from.at(random.bounded(int(from.size()))));
        }
        // The upper bound is not included, so the pieces asked for are 1 to 8 bytes, about the
        // size of the longest sequences in the list.
        const std::optional<ReadResult> result = decodedInPieces(file, random.bounded(1, 9));
        if (!result)
            continue;
        ++inPieces;
        QVERIFY2(sameRead(*result, DecodeText(file)), file.toPercentEncoding().constData());
    }
    // Enough of them were plain UTF-8 for the comparison to say something.
    QVERIFY(inPieces > 1000);
}

void TestTextFile::readInPieces_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("inPieces");
    // Lines of every length up to a few thousand bytes, two-byte letters and CR LF pairs
    // falling on the edges of the blocks read, and a line longer than a block.
    QByteArray lines;
    // Every line is one byte longer than the one before, so a block's edge meets the letter and
    // the break at ever different offsets. One line in seven ends in a lone CR, which must not be
    // taken for half a pair when the block ends there.
    for (int i = 0; lines.size() < 300 * 1024; ++i)
        lines += QByteArray(i % 3000, 'a') + "\xC4\x8D" + (i % 7 == 0 ? "\r" : "\r\n");
    const QByteArray longLine = QByteArray(150 * 1024, 'b') + "\r\n";
    QTest::newRow("lines") << lines << true;
    QTest::newRow("a long line, no final break") << lines + longLine + "end" << true;
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + longLine + lines << true;
    // The NUL comes after 300 KiB of plain text, so pieces may have been handed out before the
    // reader finds that it has to give up.
    QTest::newRow("NUL far in") << lines + QByteArray(1, '\0') + lines << false;
    QTest::newRow("a stray byte far in") << lines + "\xE8" + lines << false;
    QTest::newRow("U+2028, which the editor takes only whole")
        << lines + "\xE2\x80\xA8" + lines << false;
}

// A file read a block at a time gives the text ReadTextFile gives, or is left to it.
void TestTextFile::readInPieces()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, inPieces);
    SetSystemCodePageForTesting("windows-1250");
    QTemporaryDir dir;
    const QString name = dir.filePath("Notepad.text");
    TestFiles::writeBytes(name, file);
    // The measure for both piece sizes: ReadTextFile reads the same file whole.
    const ReadResult whole = ReadTextFile(name);

    for (const qsizetype pieceBytes : {1000, 512 * 1024}) {
        QString pieces;
        bool read = false;
        const ReadResult result = ReadTextFileInPieces(
            name, pieceBytes,
            [&pieces](const QString &piece) {
                pieces += piece;
                // Declines a piece that holds U+2028, as a taker that cannot show it would. The
                // file is then read whole and the last argument is set to false.
                return !piece.contains(QChar(QChar::LineSeparator));
            },
            QStringLiteral("prefix\n"), read);
        QCOMPARE(read, inPieces);
        if (read) {
            QCOMPARE(pieces, whole.text);
            QCOMPARE(result.text, "prefix\n" + whole.text);
            ReadResult same = result;
            // "prefix\n" has 7 units. They are cut off so that the remaining text and the other
            // fields can be compared with the whole read.
            same.text = result.text.sliced(7);
            QVERIFY(sameRead(same, whole));
        } else {
            // A file not read in pieces comes back without the prefix, so a caller must look at
            // the flag before using the text.
            QVERIFY(sameRead(result, whole));
        }
    }
}

// Random texts of units the encoder treats apart, at every place of its blocks of
// eight: the bytes are Qt's UTF-8 of the text with every line break as CR LF.
void TestTextFile::anyUnitsEncodeAsQtDoes()
{
    // Besides line breaks, the edges of each UTF-8 length, the surrogates and units
    // whose bytes look like ASCII, a line break or a sign bit to a byte-wise test.
    const char16_t alphabet[] = {u'a', u' ', u'\t', u'\x01', u'\x7F', u'\r', u'\n', 0x80,
                                 0xFF, 0x100, 0x10D, 0x7FF, 0x800, 0x0A0D, 0x0D0A, 0x0A00,
                                 0x0D00, 0x2029, 0x8000, 0xFF80, 0xD7FF, 0xD83D, 0xDE00,
                                 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    QRandomGenerator random(20261216);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i) {
            // Mostly plain letters, so that runs of them fill blocks of eight.
            const bool plain = random.bounded(3) == 0;
            text.append(QChar(plain ? u'a' + random.bounded(26)
                                    : alphabet[random.bounded(int(std::size(alphabet)))]));
        }
        // The expected bytes are made the slow way. CR LF has to be replaced before the lone CR,
        // or a pair would turn into two breaks.
        QString lines = text;
        lines.replace("\r\n", "\n").replace('\r', '\n');
        // Stateless makes a high surrogate at the very end come out as U+FFFD. With state kept,
        // the encoder would hold it back for a next call that never comes.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        QByteArray expected = encoder(lines);
        // This can be done on the bytes, since 0x0A occurs in UTF-8 only as the line feed itself.
        expected.replace("\n", "\r\n");
        QVERIFY2(EncodeTextFile(text) == expected, QByteArray::number(round).constData());
    }
}

// An edit's file written as the old file's bytes around the encoded stretch is the
// same as the new text encoded whole, wherever the stretch starts and ends.
void TestTextFile::splicedFileIsTheWholeEncoding()
{
    // Separate CR and LF and separate halves of surrogate pairs, so that edits and cuts often fall
    // between two units that are encoded together, or join two that were apart.
    const char16_t alphabet[] = {u'\r', u'\n', u'\n', 0x10D, 0x2029, 0xD83D, 0xDE00, 0xDC00,
                                 0xFFFF, 0xA0, 0xA7};
    QRandomGenerator random(20261217);
    const auto randomText = [&](int maxLength) {
        QString text;
        const int length = random.bounded(maxLength);
        for (int i = 0; i < length; ++i) {
            const bool plain = random.bounded(2) == 0;
            text.append(QChar(plain ? u'a' + random.bounded(26)
                                    : alphabet[random.bounded(int(std::size(alphabet)))]));
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString old = randomText(60);
        // Anywhere from the start to the end, both included, so that typing in front of the text
        // and behind it is covered.
        const qsizetype at = random.bounded(int(old.size()) + 1);
        const qsizetype removed = random.bounded(int(old.size() - at) + 1);
        const QString typed = randomText(8);
        const QString now = QString(old).replace(at, removed, typed);
        // Any stretch that holds the edit will do.
        const qsizetype from = random.bounded(int(at) + 1);
        // The end of the stretch in the new text: at least the end of the typed text, at most the
        // end of the whole text.
        const qsizetype to =
            at + typed.size() + random.bounded(int(now.size() - at - typed.size()) + 1);

        // The same end in the old text. Behind the edit both texts are alike, so only the lengths
        // differ: with 4 units typed over 2 and an end at 12, the old end is 10.
        const qsizetype oldTo = to - typed.size() + removed;

        const QByteArray oldFile = EncodeTextFile(old);
        // The splice is worked out from the new text, the first 16 bytes of the old file and its
        // size. The old text is not passed, so the byte places must follow from what is still the
        // same.
        const std::optional<Splice> splice =
            SpliceTextFile(now, from, to, oldTo,
                           oldFile.first(std::min<qsizetype>(16, oldFile.size())), oldFile.size());
        const QByteArray shown = QByteArray::number(round);
        QVERIFY2(splice, shown.constData());
        // headBytes and tailFrom are both offsets in the old file. What lies between them is
        // replaced by the encoded middle, which need not have the same length.
        const QByteArray spliced = oldFile.first(splice->headBytes) + splice->middle
                                   + oldFile.sliced(splice->tailFrom);
        QVERIFY2(spliced == EncodeTextFile(now), shown.constData());
    }
    // A long text, with stretches of the fast count long enough to be summed in parts,
    // edited again and again, each file made from the one before and its places.
    QString text;
    // Lines with many two-byte letters make byte and unit counts differ, so an error in the places
    // shows up as a wrong cut.
    while (text.size() < 300000)
        text += QString::fromUtf8("Stručne o čom je reč, ľad a šťava.\n") + randomText(10);
    QByteArray file = EncodeTextFile(text);
    FilePlaces places;
    for (int edit = 0; edit < 200; ++edit) {
        const QByteArray shown = "edit " + QByteArray::number(edit);
        const qsizetype at = random.bounded(int(text.size()) + 1);
        // At most 3000 units go at a time, and never more than there are behind the place of the
        // edit.
        const qsizetype removed = random.bounded(int(std::min<qsizetype>(text.size() - at, 3000)) + 1);
        // Now and then a line break typed, or a long paste.
        const QString typed = edit % 7 == 0 ? QString(u'\n')
                              : edit % 11 == 0 ? text.mid(1000, 70000) : randomText(20);
        text.replace(at, removed, typed);
        // Here the stretch is exactly the edit. The places come from the splice before, and in the
        // first round they are empty.
        const std::optional<Splice> splice = SpliceTextFile(
            text, at, at + typed.size(), at + removed, file.first(16), file.size(), places);
        QVERIFY2(splice, shown.constData());
        file = file.first(splice->headBytes) + splice->middle + file.sliced(splice->tailFrom);
        QVERIFY2(file == EncodeTextFile(text), shown.constData());
        // The places describe the file just made, so file and places have to move on together; old
        // places with a new file would cut at wrong bytes.
        places = splice->places;
        QCOMPARE(places.length, text.size());
    }
    // Shows that the long text really had places kept for several parts of it; without them the
    // loop would have tested only the short way.
    QVERIFY(places.units.size() > 2);

    // Files in other forms than plain UTF-8 are not spliced.
    const QByteArray plain("abc\r\n");
    // The old file starts with a mark, which the saved form of this text does not have, so its
    // bytes cannot be kept.
    QVERIFY(!SpliceTextFile(u"abc\n", 0, 1, 1, "\xEF\xBB\xBF" "abc\r\n", 8));
    // A text that starts with U+FEFF is saved with a mark in front, which the old file lacks. The
    // leading :: is needed because the local string hides the function.
    QVERIFY(!SpliceTextFile(::text(u"\uFEFFabc\n"), 0, 1, 1, plain, plain.size()));
    // A declared code page changes how every letter is written, not just those in the stretch.
    QVERIFY(!SpliceTextFile(u"{%encoding cp1250}\n", 0, 1, 1, plain, plain.size()));
    QVERIFY(!SpliceTextFile(::text(u"a\0\n"), 0, 1, 1, plain, plain.size()));
}

namespace {
// Kept outside the functions because guesses() builds its expected text from the same line that
// guesses_data() repeats. It must end in CR LF, which is chopped off there.
const QByteArray guessNotebook = QString::fromUtf8("Obsah: kočka, ľad, šťava\r\n").toUtf8();
}

// Rows for what the reader tells about a file it had to guess at: the kind of guess, the number of
// bytes that are not UTF-8, and how the text begins.
void TestTextFile::guesses_data()
{
    const QByteArray &notebook = guessNotebook;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Guess>("guess");
    QTest::addColumn<qsizetype>("strayBytes");
    QTest::addColumn<QString>("start");

    QTest::newRow("UTF-8") << notebook << Guess::None << qsizetype(0) << "Obsah";
    QTest::newRow("marked UTF-8") << "\xEF\xBB\xBF" + notebook << Guess::None
                                  << qsizetype(0) << "Obsah";
    // A thousand good lines against one byte: only that byte is read through the code page, and it
    // is counted.
    QTest::newRow("one stray byte in a long UTF-8 text")
        << notebook.repeated(1000) + "\xE8" + notebook << Guess::StrayBytes << qsizetype(1)
        << "Obsah";
    // Both letters are single code page bytes, so two are counted. The literal is split because
    // the "ad" after \xBE would be taken for more hex digits.
    QTest::newRow("code page") << bytes("ko\xE8ka, \xBE" "ad") << Guess::CodePage
                               << qsizetype(2) << QString::fromUtf8("kočka, ľad");
    QTest::newRow("NUL bytes") << bytes("a\0b\r\n") << Guess::NulBytes << qsizetype(0) << "a";
    const QString letters = QString::fromUtf8("Obsah: kočka\r\n");
    // utf16() gives the units in the machine's own order, so these bytes are UTF-16 LE only on a
    // little-endian machine. Two bytes per unit, with no mark in front.
    const QByteArray utf16le(reinterpret_cast<const char *>(letters.utf16()),
                             letters.size() * 2); // a little-endian machine's order
    QTest::newRow("UTF-16 LE without a mark")
        << utf16le << Guess::Utf16WithoutMark << qsizetype(0) << QString::fromUtf8("Obsah: kočka");
    QByteArray utf16be = utf16le;
    // Swaps the two bytes of each unit: O goes from 4F 00 to 00 4F.
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        std::swap(utf16be[i], utf16be[i + 1]);
    QTest::newRow("UTF-16 BE without a mark")
        << utf16be << Guess::Utf16WithoutMark << qsizetype(0) << QString::fromUtf8("Obsah: kočka");
}

void TestTextFile::guesses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Guess, guess);
    QFETCH(qsizetype, strayBytes);
    QFETCH(QString, start);

    SetSystemCodePageForTesting("windows-1250");
    const ReadResult result = DecodeText(bytes);
    QCOMPARE(result.guess, guess);
    QCOMPARE(result.strayBytes, strayBytes);
    // Only the start is compared, as the long row would flood the message; for the same reason it
    // shows 40 units at most.
    QVERIFY2(result.text.startsWith(start), qUtf8Printable(result.text.left(40)));
    QCOMPARE(result.error, QString());
    if (guess == Guess::StrayBytes) {
        // Only the stray byte changed: every line but one reads as it was written.
        const QString line = QString::fromUtf8(guessNotebook).chopped(2) + '\n';
        // The stray E8 stands at the start of the last line and reads as one letter there, while
        // the thousand lines before it are unchanged.
        QCOMPARE(result.text, line.repeated(1000) + QString::fromUtf8("č") + line);
    }
}

// A large file that is no text is refused before it is decoded.
void TestTextFile::largeBinaryFileIsRefused()
{
    // Filled with DEL, then every seventh byte is set to a value from 0 to 250, which brings in
    // NULs, control characters and bytes above ASCII all through the file.
    QByteArray binary(20 * 1024 * 1024, '\x7F');
    for (qsizetype i = 0; i < binary.size(); i += 7)
        binary[i] = char(i % 251);
    const ReadResult result = DecodeText(binary);
    QVERIFY(result.exists);
    QCOMPARE(result.guess, Guess::Binary);
    // Refused means an error and no text, though the file counts as existing; a caller must not
    // take the empty text for an empty file.
    QVERIFY(result.text.isEmpty());
    QVERIFY2(result.error.contains("20 MB"), qPrintable(result.error));

    // As large, but text: read.
    const ReadResult text = DecodeText(QByteArray(20 * 1024 * 1024, 'a'));
    QCOMPARE(text.guess, Guess::None);
    // One unit more than there are bytes, for the line break added at the end.
    QCOMPARE(text.text.size(), 20 * 1024 * 1024 + 1);
}

void TestTextFile::systemCodePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("known name") << "windows-1250" << "windows-1250";
    // A known name comes back as it was given, not turned into a standard form.
    QTest::newRow("Windows form") << "cp1250" << "cp1250";
    QTest::newRow("UTF-8 stays") << "UTF-8" << "UTF-8";
    // The same fallback that decodeText_data expects for a page the converter does not know.
    QTest::newRow("unknown name") << "x-no-such-page" << "ISO-8859-1";
}

void TestTextFile::systemCodePage()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    SetSystemCodePageForTesting(name);
    QCOMPARE(SystemCodePage(), expected);
    // From here on the real system page is in force. Its name differs between machines, so the
    // test asks only that there is one and that Qt can decode with it.
    SetSystemCodePageForTesting(QString());
    QVERIFY(!SystemCodePage().isEmpty());
    QVERIFY(QStringDecoder(SystemCodePage().toLatin1().constData()).isValid());
}

void TestTextFile::readTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    // The literal is split after the last \xA0 because the 0 that follows would be read as part of
    // the hex number.
    QTest::newRow("notebook") << bytes("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "0 O\r\n\r\n")
                              << QString::fromUtf8("§\u00A0\u00A0\u00A00 O\n\n") << "utf8";
    QTest::newRow("code page") << bytes("ko\xE8ka") << QString::fromUtf8("kočka\n")
                               << "windows-1250";
    QTest::newRow("empty") << QByteArray() << "" << "";
}

void TestTextFile::readTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    SetSystemCodePageForTesting("windows-1250");
    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    TestFiles::writeBytes(path, bytes);

    const ReadResult result = ReadTextFile(path);
    QVERIFY(result.exists);
    QCOMPARE(result.text, text);
    QCOMPARE(result.encoding, encoding);
    QCOMPARE(result.error, QString());
}

// Rows of a file, the number of bytes that may be read, and the whole lines they hold. No lines
// are given when the bytes read cannot settle how the file is encoded or hold no line break.
void TestTextFile::firstLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxBytes");
    // The lines given; "-" for none.
    QTest::addColumn<QString>("lines");

    // The first 9 bytes are "ab", CR LF, "cd", CR LF and the e. The unfinished third line is left
    // out.
    QTest::newRow("CR LF, cut after a break") << bytes("ab\r\ncd\r\nef\r\n") << 9 << "ab\ncd\n";
    QTest::newRow("cut inside a line") << bytes("ab\r\ncdef\r\n") << 7 << "ab\n";
    QTest::newRow("cut between CR and LF") << bytes("ab\r\ncd\r\nef") << 8 << "ab\ncd\n";
    // The seventh byte, the e, shows that the CR before it stands alone, so "cd" is a finished
    // line.
    QTest::newRow("lone CR") << bytes("ab\rcd\ref") << 7 << "ab\ncd\n";
    // The mark takes 3 of the 7 bytes, which leaves "ab", its break and the c.
    QTest::newRow("UTF-8 mark dropped") << bytes("\xEF\xBB\xBF" "ab\ncd\n") << 7 << "ab\n";
    QTest::newRow("two-byte letter before the cut")
        << bytes("ma\xC4\x8Dka\nb\nccc\n") << 10 << QStringLiteral(u"mačka\nb\n");
    // The sixth byte is C4, the first half of a letter. It lies behind the last break, so it must
    // not make the bytes count as bad UTF-8.
    QTest::newRow("letter cut in two: up to the break before it")
        << bytes("ab\nma\xC4\x8Dka\n") << 6 << "ab\n";
    QTest::newRow("no break in the first bytes") << bytes("abcdef\ngh\n") << 5 << "-";
    // All 6 bytes fit the limit, so the whole file can be read at once and there is nothing to
    // show ahead of it.
    QTest::newRow("file not larger") << bytes("ab\ncd\n") << 6 << "-";
    QTest::newRow("UTF-16 mark") << bytes("\xFF\xFE" "a\0\n\0b\0\n\0") << 6 << "-";
    // The first line takes 25 bytes, so two whole lines are at hand, but a declared code page is
    // left to the full read.
    QTest::newRow("declared encoding")
        << bytes("{%encoding windows-1250}\nab\ncd\n") << 30 << "-";
    QTest::newRow("NUL bytes") << bytes("ab\n\0\0\ncd\ncd\n") << 9 << "-";
    // A stray byte in the beginning leaves the encoding open until the whole file has been
    // weighed, so nothing is shown that might change later.
    QTest::newRow("not UTF-8") << bytes("ko\xE8ka\nab\ncd\n") << 9 << "-";
}

void TestTextFile::firstLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxBytes);
    QFETCH(QString, lines);

    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    TestFiles::writeBytes(path, bytes);
    const std::optional<QString> first = ReadFirstLines(path, maxBytes);
    // "-" stands for no value, which keeps it apart from an empty string, a different answer.
    QCOMPARE(first.value_or(QStringLiteral("-")), lines);
    // What is shown first is where the whole file's text begins.
    if (first)
        QVERIFY(ReadTextFile(path).text.startsWith(*first));
}

void TestTextFile::missingFile()
{
    QTemporaryDir dir;
    // A directory under the file's name is treated like no file at all: it does not exist as text,
    // and this is no error.
    for (const QString &path : {dir.filePath("Notepad.text"), dir.path()}) {
        const ReadResult result = ReadTextFile(path);
        QVERIFY(!result.exists);
        QCOMPARE(result.encoding, QString("???"));
        QCOMPARE(result.text, QString());
        QCOMPARE(result.error, QString());
    }
}

void TestTextFile::unreadableFile()
{
#ifdef Q_OS_UNIX
    // A pipe exists but is no file: reading it would wait for a writer forever.
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe");
    // Readable and writable for the owner, so it is the kind of file and not its mode that makes
    // the read fail.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ReadResult result = ReadTextFile(path);
    QVERIFY(result.exists);
    // Unlike a missing file this one exists, so the failure has to be told, with the path in it.
    QVERIFY(result.error.contains(path));
    QCOMPARE(result.text, QString());
#else
    QSKIP("needs a named pipe");
#endif
}

void TestTextFile::writeTextFile_data()
{
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lines") << "a\nb\n" << bytes("a\r\nb\r\n");
    // The writer adds no final break; it is the reader that does, so this file reads back one unit
    // longer.
    QTest::newRow("last line without break") << "a\nb" << bytes("a\r\nb");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("empty lines") << "\n\n" << bytes("\r\n\r\n");
    QTest::newRow("hard spaces, no mark")
        << QString::fromUtf8("§\u00A0\u00A0\u00A01 Obsah\n¯¯\n")
        << bytes("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "1 Obsah\r\n\xC2\xAF\xC2\xAF\r\n");
    // Every kind of break is written as CR LF, and a pair already there is not doubled.
    QTest::newRow("CR LF and lone CR already there") << "a\r\nb\rc\n"
                                                     << bytes("a\r\nb\r\nc\r\n");
    QTest::newRow("NUL") << text(u"a\0\n") << bytes("a\0\r\n");
    // The literals are split after \x01 because the letters c to f would be read as hex digits.
    // The break falls behind a run longer than eight units.
    QTest::newRow("tab, control and ASCII runs")
        << text(u"\tab\x01" u"cdefghij\nklmnopqrstu vwx\n")
        << bytes("\tab\x01" "cdefghij\r\nklmnopqrstu vwx\r\n");
    QTest::newRow("two, three and four bytes")
        << text(u"\u017E\u2017\U0001F600z") << bytes("\xC5\xBE\xE2\x80\x97\xF0\x9F\x98\x80z");
    // Each half pair, the one at the very end included, is written as EF BF BD, the UTF-8 form of
    // U+FFFD.
    QTest::newRow("surrogates without partner")
        << text(u"a\xD800" u"b\xDC00\n\xD83D") << bytes("a\xEF\xBF\xBD" "b\xEF\xBF\xBD\r\n\xEF\xBF\xBD");
    QTest::newRow("line breaks at every place of a group of four")
        << "abc\nde\rfgh\r\nijklmnop\n" << bytes("abc\r\nde\r\nfgh\r\nijklmnop\r\n");

    // A text read back in another encoding than it was written in would change a
    // little more at each open and save.
    QTest::newRow("declared code page holds every character")
        << QString::fromUtf8("{%encoding windows-1250}\nkočka\n")
        << bytes("{%encoding windows-1250}\r\nko\xE8ka\r\n");
    // windows-1250 has no such character, so the whole text is written as UTF-8. The mark in front
    // makes the reader take it for UTF-8 in spite of the declaration.
    QTest::newRow("declared code page lacks a character")
        << QString::fromUtf8("{%encoding windows-1250}\nkočka \u65E5\n")
        << bytes("\xEF\xBB\xBF{%encoding windows-1250}\r\nko\xC4\x8Dka \xE6\x97\xA5\r\n");
    QTest::newRow("declared UTF-8") << QString::fromUtf8("{%encoding UTF-8}\nč\n")
                                    << bytes("{%encoding UTF-8}\r\n\xC4\x8D\r\n");
    // No mark is needed here: the reader passes over an unknown name and finds UTF-8 by itself.
    QTest::newRow("declared name unknown")
        << QString::fromUtf8("{%encoding x-no-such}\nč")
        << bytes("{%encoding x-no-such}\r\n\xC4\x8D");
    // The first mark is there for the reader to take off; the second is the text's own character.
    // With only one, the character would be lost on reading.
    QTest::newRow("text starting with U+FEFF")
        << text(u"\uFEFFa\n") << bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n");
}

void TestTextFile::writeTextFile()
{
    QFETCH(QString, editorText);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    // An empty string means success; a failure gives the text of the error.
    QCOMPARE(WriteTextFile(path, editorText), QString());
    QCOMPARE(TestFiles::readBytes(path), bytes);

    // What was written reads back as the editor's lines.
    const ReadResult back = ReadTextFile(path);
    // (A surrogate without its partner comes back as U+FFFD, as Qt's encoder has it.)
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // ConvertInitialBom keeps a leading U+FEFF in the text. By default the decoder would drop it
    // and the row that starts with one would expect too little.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString expected = decoder(encoder(editorText));
    expected.replace("\r\n", "\n").replace('\r', '\n');
    // Adds the break that the reader adds, but not to an empty text, which stays empty.
    if (!expected.isEmpty() && !expected.endsWith('\n'))
        expected.append('\n');
    QCOMPARE(back.text, expected);
}

// The flag is true only if saving the text again would give exactly these bytes; the false rows
// each differ from that in one way.
void TestTextFile::canonicalFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("canonical");

    QTest::newRow("CR LF lines") << bytes("a\r\n\xC2\xA7\r\n\r\n") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("LF only") << bytes("a\nb\n") << false;
    QTest::newRow("one LF among CR LF") << bytes("a\r\nb\nc\r\n") << false;
    QTest::newRow("lone CR") << bytes("a\rb\r\n") << false;
    QTest::newRow("CR CR LF") << bytes("a\r\r\n") << false;
    // Read as "a\nb\n", it would be saved with a CR LF at the end, two bytes more than the file
    // has.
    QTest::newRow("no final line break") << bytes("a\r\nb") << false;
    QTest::newRow("byte-order mark") << bytes("\xEF\xBB\xBF" "a\r\n") << false;
    QTest::newRow("code page") << bytes("\xE8\r\n") << false;
    // Two letters outweigh one stray byte, so it is read as UTF-8, but E8 would be saved as C4 8D.
    QTest::newRow("stray byte") << bytes("\xC4\x8D\xC4\x8D\xE8\r\n") << false;
    QTest::newRow("UTF-16") << bytes("\xFF\xFE" "a\0\r\0\n\0") << false;
}

// A file known to hold the saved form of its text may be left unwritten by a save, so
// the flag must never be set where a save would write other bytes.
void TestTextFile::canonicalFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, canonical);

    SetSystemCodePageForTesting("windows-1250");
    const ReadResult result = DecodeText(bytes);
    QCOMPARE(result.canonical, canonical);
    // Checks both directions: a true flag with other bytes would let a needed save be skipped, and
    // a false one on equal bytes would cause a needless write.
    QCOMPARE(EncodeTextFile(result.text) == bytes, canonical);
}

void TestTextFile::writeIntoMissingDirectory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/Notepad.text");
    const QString error = WriteTextFile(path, u"a\n");
    // The path is shown to the user, so it is expected with the platform's own separators.
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    // The missing folder is not made along the way; the write just fails.
    QVERIFY(!QFile::exists(path));
}

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
