/*
 * Finds Hunspell dictionaries on disk, opens them and translates between Qt's strings and the
 * encoding each dictionary uses. The folders give pairs of an affix and a word file, and opening a
 * pair checks both files and the encoding before Hunspell gets them. An opened dictionary keeps
 * its own encoder and decoder, through which words go in and suggestions come back.
 */
#include "spelling/dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <optional>

namespace {

const QString AffixSuffix = QStringLiteral(".aff");
const QString WordsSuffix = QStringLiteral(".dic");

// Hunspell's name of an encoding ("ISO8859-2", "microsoft-cp1250") as Qt knows it.
QString encodingName(QString name)
{
    name = name.trimmed();
    // "ISO8859-2" becomes "ISO-8859-2". Below, 12 characters are cut, "microsoft-" and the "cp"
    // after it, so "microsoft-cp1250" becomes "windows-1250". Other names pass unchanged.
    if (name.startsWith(QLatin1String("ISO8859"), Qt::CaseInsensitive))
        name.insert(3, u'-');
    if (name.startsWith(QLatin1String("microsoft-"), Qt::CaseInsensitive))
        name = QStringLiteral("windows-") + name.sliced(12);
    return name;
}

// The encoding named by the affix file's SET line; UTF-8... when the file names none.
// Empty when the file cannot be read.
std::optional<QByteArray> declaredEncoding(const QString &affixPath, QString &error)
{
    QFile file(affixPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("Dictionary", "Slovník %1 sa nedá čítať: %2")
                    .arg(QDir::toNativeSeparators(affixPath), file.errorString());
        return std::nullopt;
    }
    QByteArray encoding = "ISO8859-1"; // Hunspell's own default
    // Reads until the first SET line, at most 200 lines; without one the default above stands. A
    // zero byte on the way marks the file as damaged, since an affix file is text.
    for (int i = 0; i < 200 && !file.atEnd(); ++i) {
        const QByteArray line = file.readLine().trimmed();
        if (line.contains('\0')) {
            error = QCoreApplication::translate("Dictionary", "Slovník %1 je poškodený.")
                        .arg(QDir::toNativeSeparators(affixPath));
            return std::nullopt;
        }
        if (line.startsWith("SET ")) {
            encoding = line.mid(4).trimmed();
            break;
        }
    }
    return encoding;
}

// The word file starts with the number of its words.
bool wordsFileReadable(const QString &wordsPath, QString &error)
{
    QFile file(wordsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("Dictionary", "Slovník %1 sa nedá čítať: %2")
                    .arg(QDir::toNativeSeparators(wordsPath), file.errorString());
        return false;
    }
    // The limit of 64 bytes keeps a file without line breaks from being read whole. After an
    // optional UTF-8 byte order mark the line must be a number above 0 and nothing else: "0" and
    // "12 words" are both refused.
    QByteArray first = file.readLine(64).trimmed();
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    bool number = false;
    const int count = first.toInt(&number);
    if (!number || count <= 0) {
        error = QCoreApplication::translate("Dictionary", "Slovník %1 je poškodený.")
                    .arg(QDir::toNativeSeparators(wordsPath));
        return false;
    }
    return true;
}

} // namespace

// Defined here, where Hunspell is a complete type, as deleting the owned object needs.
Dictionary::~Dictionary() = default;

QStringList Dictionary::StandardFolders()
{
    QStringList folders;
    const QString dicPath = qEnvironmentVariable("DICPATH");
    if (!dicPath.isEmpty())
        folders << dicPath.split(QDir::listSeparator(), Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries");
#endif
    const QStringList data = QStandardPaths::standardLocations(
        QStandardPaths::GenericDataLocation);
    for (const QString &folder : data) {
        folders << folder + QStringLiteral("/hunspell")
                << folder + QStringLiteral("/myspell/dicts") << folder + QStringLiteral("/myspell");
    }
    // The order is the order of preference, because Installed() keeps the first dictionary of a
    // name; removeDuplicates() keeps the first of equal folders too. The folders need not exist.
    folders.removeDuplicates();
    return folders;
}

QList<Dictionary::Files> Dictionary::Installed(const QStringList &folders)
{
    QList<Files> found;
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affixes = dir.entryList({QStringLiteral("*.aff")}, QDir::Files,
                                                  QDir::Name);
        for (const QString &affix : affixes) {
            const QString name = affix.chopped(AffixSuffix.size());
            const QString words = dir.filePath(name + WordsSuffix);
            // Hyphenation and thesaurus files share the folders; a name without a word
            // file is not a dictionary.
            if (names.contains(name) || !QFileInfo::exists(words) || name.startsWith(u"hyph_"))
                continue;
            // The name is taken only once both files are found, so a lone affix file in an early
            // folder does not hide a full pair in a later one.
            names.insert(name);
            found.append({name, dir.filePath(affix), words});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Files &a, const Files &b) { return a.name < b.name; });
    return found;
}

Dictionary::Opened Dictionary::Open(const Files &files)
{
    Opened opened;
    // The result holds either a dictionary or an error text. Both files are tried before the
    // Hunspell object is made, because its constructor returns no result that could tell of a
    // failure.
    const std::optional<QByteArray> encoding = declaredEncoding(files.affixPath, opened.error);
    if (!encoding || !wordsFileReadable(files.wordsPath, opened.error))
        return opened;
    const QString qtName = encodingName(QString::fromLatin1(*encoding));
    QStringEncoder encoder(qtName.toLatin1().constData());
    QStringDecoder decoder(qtName.toLatin1().constData());
    if (!encoder.isValid() || !decoder.isValid()) {
        opened.error = QCoreApplication::translate(
                           "Dictionary", "Slovník %1 má kódovanie %2, ktoré program nepozná.")
                           .arg(QDir::toNativeSeparators(files.affixPath), qtName);
        return opened;
    }
    std::unique_ptr<Dictionary> dictionary(new Dictionary);
    dictionary->m_name = files.name;
    dictionary->m_encoder = std::move(encoder);
    dictionary->m_decoder = std::move(decoder);
    dictionary->m_hunspell = std::make_unique<Hunspell>(
        QFile::encodeName(files.affixPath).constData(),
        QFile::encodeName(files.wordsPath).constData());
    opened.dictionary = std::move(dictionary);
    return opened;
}

bool Dictionary::spell(QStringView word)
{
    QString plain = word.toString();
    // The typographic apostrophe becomes the plain one, so "don’t" is looked up as "don't".
    plain.replace(u'\u2019', u'\'');
    const QByteArray encoded = m_encoder.encode(plain);
    if (m_encoder.hasError()) {
        // The encoder remembers its error; without the reset every later word would be refused as
        // well.
        m_encoder.resetState();
        return false; // letters the dictionary's encoding has not: not its word
    }
    return m_hunspell->spell(std::string(encoded.constData(), size_t(encoded.size())));
}

QStringList Dictionary::suggest(QStringView word)
{
    QString plain = word.toString();
    plain.replace(u'\u2019', u'\'');
    const QByteArray encoded = m_encoder.encode(plain);
    // As in spell(), a word that cannot be encoded resets the encoder; here it simply has no
    // suggestions.
    if (m_encoder.hasError()) {
        m_encoder.resetState();
        return {};
    }
    QStringList suggestions;
    const std::vector<std::string> found =
        m_hunspell->suggest(std::string(encoded.constData(), size_t(encoded.size())));
    // Hunspell answers in the dictionary's encoding, so each suggestion is decoded. Apostrophes
    // stay as the dictionary writes them, even if the word came with the typographic one.
    for (const std::string &s : found)
        suggestions << m_decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    return suggestions;
}
