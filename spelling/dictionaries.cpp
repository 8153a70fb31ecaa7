/*
 * Decides whether a word is right and gathers suggestions over several dictionaries and the user's
 * own words. A check looks in the stored verdicts first, then among the kept words, and asks the
 * dictionaries last, stopping at the first that accepts. Whatever changes the dictionaries or the
 * kept words must also clear the verdicts, or old answers would live on.
 */
#include "spelling/dictionaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Verdicts kept before the cache starts again: enough for the words of many screens.
constexpr qsizetype MaxVerdicts = 200000;

// How many letters must change to turn `a` into `b` (Levenshtein), ignoring case.
qsizetype editDistance(QStringView a, QStringView b)
{
    // One row is enough: row[j] is the distance from the letters of a read so far to the first j
    // of b, and diagonal saves the value about to be overwritten. For "ab" and "b" the row goes
    // from 0 1 to 1 1 to 2 1, so the answer is 1.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1,
                                       diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

} // namespace

Dictionaries::Dictionaries(const QString &personalFile)
    : m_personalFile(personalFile)
{
    QFile file(personalFile);
    if (personalFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList words = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &word : words) {
        // Trimming drops the carriage return of files with Windows line ends; the empty piece
        // after the last line break is skipped.
        const QString trimmed = word.trimmed();
        if (!trimmed.isEmpty())
            m_personal.insert(trimmed);
    }
}

void Dictionaries::add(std::unique_ptr<Dictionary> dictionary)
{
    m_dictionaries.push_back(std::move(dictionary));
    m_verdicts.clear();
}

QStringList Dictionaries::names() const
{
    QStringList names;
    for (const auto &dictionary : m_dictionaries)
        names << dictionary->name();
    return names;
}

bool Dictionaries::isKept(const QString &word) const
{
    if (m_personal.contains(word) || m_ignored.contains(word))
        return true;
    // A word kept in small letters is right with a capital at a sentence's start.
    if (!word.isEmpty() && word.front().isUpper()) {
        // Only the first letter is lowered, and only this way round: a kept "foo" also accepts
        // "Foo", but not "FOO", and a kept "Foo" does not accept "foo".
        const QString lower = word.front().toLower() + word.sliced(1);
        return m_personal.contains(lower) || m_ignored.contains(lower);
    }
    return false;
}

bool Dictionaries::isCorrect(QStringView word)
{
    const QString key = word.toString();
    const auto kept = m_verdicts.constFind(key);
    if (kept != m_verdicts.constEnd())
        return *kept;
    bool correct = isKept(key);
    for (auto it = m_dictionaries.begin(); !correct && it != m_dictionaries.end(); ++it)
        correct = (*it)->spell(word);
    if (m_verdicts.size() >= MaxVerdicts)
        m_verdicts.clear();
    m_verdicts.insert(key, correct);
    return correct;
}

QStringList Dictionaries::suggestions(QStringView word, int count)
{
    std::vector<QStringList> lists;
    for (const auto &dictionary : m_dictionaries)
        lists.push_back(dictionary->suggest(word));
    // In turns from each list, then the nearest first: the language the word was meant
    // in offers the nearer words.
    QStringList merged;
    // The lists a, b and c, merge to a, c, b. The stable sort below keeps this order among words
    // equally near.
    for (qsizetype i = 0;; ++i) {
        bool any = false;
        for (const QStringList &list : lists) {
            if (i >= list.size())
                continue;
            any = true;
            if (!merged.contains(list[i]))
                merged << list[i];
        }
        if (!any)
            break;
    }
    std::stable_sort(merged.begin(), merged.end(), [word](const QString &a, const QString &b) {
        return editDistance(word, a) < editDistance(word, b);
    });
    return merged.mid(0, count);
}

bool Dictionaries::addPersonal(const QString &word, QString *error)
{
    m_personal.insert(word);
    m_verdicts.clear(); // the word with a capital too
    if (m_personalFile.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
    QStringList words(m_personal.begin(), m_personal.end());
    words.sort();
    // The whole list is written anew. QSaveFile replaces the old file only in commit(), which also
    // fails after a failed write, so the old list survives an error.
    QSaveFile file(m_personalFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(words.join(u'\n').toUtf8() + '\n');
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

void Dictionaries::ignore(const QString &word)
{
    m_ignored.insert(word);
    m_verdicts.clear(); // the word with a capital too
}
