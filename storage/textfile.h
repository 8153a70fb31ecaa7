#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Reading text files of any common encoding into the editor's form, and writing the
// notebook text back as UTF-8 with CR LF line breaks.
//
// The editor form of a text: lines joined by '\n', every line (the last included)
// ended by '\n'; the empty text has no lines.
namespace TextFile {

// Encoding names the reader reports besides the name of a code page.
inline constexpr QLatin1StringView MissingEncoding("???");
inline constexpr QLatin1StringView Utf8Encoding("utf8");
inline constexpr QLatin1StringView Utf8BomEncoding("utf8bom");
inline constexpr QLatin1StringView Utf16LeEncoding("ucs2le");
inline constexpr QLatin1StringView Utf16BeEncoding("ucs2be");
// The single-byte code page used when the system's own is UTF-8, and whenever a
// code page cannot decode the bytes: it maps every byte to a character.
inline constexpr QLatin1StringView LosslessCodePage("ISO-8859-1");

// What the reader had to guess because the bytes did not say how to read them.
enum class Guess {
    None,
    CodePage,         // not UTF-8: read in the system's code page
    StrayBytes,       // UTF-8 with some bytes that belong to no character: those bytes
                      // read one by one in the system's code page, the rest as UTF-8
    NulBytes,         // well-formed UTF-8, but with NUL bytes as no text has them
    Utf16WithoutMark, // NUL in every other byte: read as UTF-16 without its mark
    Binary,           // a large file that is no text: not read (`error` says so)
};

struct ReadResult
{
    // False when no file of that name exists (a directory does not count).
    bool exists = false;
    // The text in editor form; empty when `error` is set.
    QString text;
    // How the bytes were read, found by these tests in order:
    //   "???"            no such file
    //   ""               the file is empty
    //   "utf8bom"        it starts with EF BB BF
    //   "ucs2le"         it starts with FF FE (decoded as UTF-16 LE)
    //   "ucs2be"         it starts with FE FF (decoded as UTF-16 BE)
    //   name             it starts with "{%encoding " + name, the name ended by a space,
    //                    TAB, "}" or the end of the line, and that encoding decodes it
    //   "ucs2le"/"ucs2be" no mark, but NUL bytes in every other place (guessed)
    //   "utf8"           every byte belongs to a well-formed UTF-8 sequence; or at least
    //                    as many well-formed multi-byte sequences as stray bytes, which
    //                    are read one by one in the code page (guessed)
    //   code page        the system's code page (SystemCodePage()), or "ISO-8859-1"
    //                    when that is UTF-8 or cannot decode the bytes (guessed)
    // A file over 16 MiB that starts like no text (NUL or many control bytes) is not
    // decoded: `error` says why.
    // A declared name the converter does not know, that cannot decode the bytes, or
    // whose decoding does not start with the declaration itself (UTF-16, say) is
    // passed over: the text is read by the later tests and `encoding` names the
    // converter actually used. Likewise the bytes after EF BB BF that are not UTF-8
    // are read in the code page and `encoding` names it. A second mark after the
    // first is kept as U+FEFF.
    QString encoding;
    Guess guess = Guess::None;
    // For CodePage and StrayBytes: the bytes that belong to no UTF-8 character.
    qsizetype strayBytes = 0;
    // Set when the file exists but could not be read; keep what you had then.
    QString error;
    // True when the bytes are exactly what WriteTextFile writes for `text`: UTF-8
    // without a mark, every line ended by CR LF. (False says only that it is not known.)
    bool canonical = false;
};

// Decodes the whole content of a text file into editor form (`exists` is true).
ReadResult DecodeText(QByteArrayView bytes);

// Reads and decodes `fileName`.
ReadResult ReadTextFile(const QString &fileName);

// Decodes `bytes` as DecodeText does when they are plainly UTF-8 (a UTF-8 mark or none,
// no encoding declared, no NUL, no binary look, every byte in a well-formed character),
// handing the text in editor form to `take` piece by piece as it is decoded, each piece
// the whole lines of about `pieceBytes` of the file. The result's text is `text` (what
// it begins with, such as room reserved for more) followed by all the pieces.
// No value when the bytes are not plainly UTF-8, or `take` declined a piece by returning
// false: the pieces handed over till then are not the text, which DecodeText reads.
std::optional<ReadResult> DecodeUtf8InPieces(QByteArrayView bytes, qsizetype pieceBytes,
                                             const std::function<bool(const QString &)> &take,
                                             QString text = {});

// Reads `fileName` as ReadTextFile does; when its bytes are plainly UTF-8, its text goes
// to `take` in pieces as DecodeUtf8InPieces hands them over, the result's text is `text`
// followed by them, and `inPieces` is set. Otherwise (and when `take` declined a piece)
// the result is ReadTextFile's, without `text`, and pieces handed over are not the text.
ReadResult ReadTextFileInPieces(const QString &fileName, qsizetype pieceBytes,
                                const std::function<bool(const QString &)> &take, QString text,
                                bool &inPieces);

// The whole lines among the first `maxBytes` of `fileName` in editor form, when the file
// is larger and those bytes are plainly UTF-8 text (a UTF-8 mark or none, no encoding
// declared, no NUL or binary look): what ReadTextFile's text most likely begins with,
// to be shown before the whole file is read. Nothing when the start says too little or
// the file cannot be read.
std::optional<QString> ReadFirstLines(const QString &fileName, qsizetype maxBytes);

// The file form of `editorText`: UTF-8 without a byte-order mark, each line break ('\n',
// and also a CR LF pair or a lone CR should one be there) as CR LF. A text whose first
// line declares its encoding ("{%encoding " + name) is written in that encoding when it
// holds every character, otherwise as UTF-8 behind a byte-order mark: either way the
// file reads back as the same text.
QByteArray EncodeTextFile(QStringView editorText);

// Places in a text and how many bytes of its file form come before each: `bytes[i]`
// before unit `units[i]`. Each place follows a line break, where the file form divides
// cleanly. They spare a later SpliceTextFile of the same file counting the whole text.
struct FilePlaces
{
    qsizetype length = -1; // of the text they belong to; -1 for none
    QList<qsizetype> units;
    QList<qint64> bytes;
};

// A file form made of an older file's bytes: its first `headBytes`, then `middle`, then
// its bytes from `tailFrom` to its end; and places in the new text.
struct Splice
{
    qint64 headBytes = 0;
    QByteArray middle;
    qint64 tailFrom = 0;
    FilePlaces places;
};

// How EncodeTextFile(editorText) is made from the file of an earlier text, when that file
// holds the earlier text's EncodeTextFile (`oldSize` bytes, the first of which, up to
// 16, are `oldStart`) and the two texts differ only in units [from, to) of editorText,
// which were [from, oldTo) of the earlier one: the units before and after are the same.
// Only the units in the stretch are encoded; the rest are counted, apart from what
// `places` of the earlier text (when they belong to it) already tell. No value when a
// file form is not plain UTF-8 (a mark, a declaration) or the stretch does not fit.
std::optional<Splice> SpliceTextFile(QStringView editorText, qsizetype from, qsizetype to,
                                     qsizetype oldTo, QByteArrayView oldStart, qint64 oldSize,
                                     const FilePlaces &places = {});

// A text read a piece at a time, for one that is not at hand as one string (an
// editor's document): `read(from, to, holder)` gives units [from, to) of the
// `length`, either as a view of text that outlives the call or held in `holder`.
struct TextPieces
{
    qsizetype length = 0;
    std::function<QStringView(qsizetype from, qsizetype to, QString &holder)> read;
};

// The text of `text` as pieces.
TextPieces PiecesOf(QStringView text);

// SpliceTextFile of a text read in pieces: only the stretch, its neighbourhood up to
// the nearest places, and the start are read.
std::optional<Splice> SpliceTextFile(const TextPieces &editorText, qsizetype from, qsizetype to,
                                     qsizetype oldTo, QByteArrayView oldStart, qint64 oldSize,
                                     const FilePlaces &places = {});

// The places of `editorText` in its file form, as SpliceTextFile records them, for a
// file known to hold EncodeTextFile(editorText) in the plain form (a loaded file found
// canonical, say). They let the first splice after a load count only near the edit.
FilePlaces PlacesOf(QStringView editorText);

// Writes EncodeTextFile(editorText). Returns "" on success, otherwise the error text; a
// failed write leaves the previous file untouched.
QString WriteTextFile(const QString &fileName, QStringView editorText);

// The name of the system's code page as the converter knows it: from the locale's
// character set on Unix, "cp" + the ANSI code page on Windows. A name the converter
// does not know gives "ISO-8859-1".
QString SystemCodePage();

// The code page stray bytes in UTF-8 are read in: the system's, or "ISO-8859-1" when
// that is UTF-8 itself.
QString SingleByteCodePage();

// Replaces the system's code page name as SystemCodePage() sees it; "" restores the
// real one.
void SetSystemCodePageForTesting(const QString &name);

// Decodes into editor form bytes that are UTF-8 if they are well-formed or mostly so
// (stray bytes read one by one in the system's code page), otherwise in the system's
// code page; `encoding`, when given, receives "utf8" or the code page's name. No marks
// or declarations are looked for.
QString DecodeUtf8OrCodePage(QByteArrayView bytes, QString *encoding = nullptr);

} // namespace TextFile
