#pragma once

#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>

#include <memory>

class Hunspell;

// One Hunspell dictionary: its affix and word files, opened and checked before use, and
// words turned into the encoding its affix file declares.
class Dictionary
{
public:
    // An installed dictionary: "sk_SK" with its two files.
    struct Files
    {
        QString name;
        QString affixPath;
        QString wordsPath;
    };

    // A dictionary opened, or why it could not be (naming the file at fault).
    struct Opened
    {
        std::unique_ptr<Dictionary> dictionary;
        QString error;
    };

    ~Dictionary();

    // The folders where dictionaries are installed, in the order they are looked at:
    // the folders in $DICPATH, on Windows a "dictionaries" folder beside the program, and
    // hunspell/, myspell/dicts/ and myspell/ of each of the desktop's data folders.
    static QStringList StandardFolders();
    // The dictionaries of `folders` (both files present), by name; a name found twice is
    // taken from the first folder.
    static QList<Files> Installed(const QStringList &folders);

    static Opened Open(const Files &files);

    QString name() const { return m_name; }
    bool spell(QStringView word);
    QStringList suggest(QStringView word);

private:
    Dictionary() = default;

    QString m_name;
    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};
