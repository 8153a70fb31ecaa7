#pragma once

#include "spelling/dictionary.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// The dictionaries chosen, checked at once: a word is right when any of them takes it,
// or when the user keeps it in the personal word list or ignores it for this run.
// Verdicts are kept, so a word seen again costs a look-up.
class Dictionaries
{
public:
    // `personalFile`: the user's word list, one word a line, UTF-8 (read here; it need
    // not exist).
    explicit Dictionaries(const QString &personalFile = {});

    void add(std::unique_ptr<Dictionary> dictionary);
    bool isEmpty() const { return m_dictionaries.empty(); }
    QStringList names() const;

    bool isCorrect(QStringView word);
    // Up to `count` suggestions from all the dictionaries, the nearest to `word` first.
    QStringList suggestions(QStringView word, int count = 5);

    // Keeps `word` in the personal word list for good; false (with `error` set) when the
    // list could not be written; the word is taken for this run all the same.
    bool addPersonal(const QString &word, QString *error = nullptr);
    // Takes `word` as right until the program ends.
    void ignore(const QString &word);

    QString personalFile() const { return m_personalFile; }
    // Drops the kept verdicts: every word is looked up again.
    void clearVerdicts() { m_verdicts.clear(); }

private:
    bool isKept(const QString &word) const;

    std::vector<std::unique_ptr<Dictionary>> m_dictionaries;
    QString m_personalFile;
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_verdicts;
};
