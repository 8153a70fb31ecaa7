#pragma once

#include "spelling/dictionary.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class Dictionaries;
class QThread;

// Opens sets of dictionaries on threads of their own, for the whole program. Opening the
// Slovak and English dictionaries takes a good part of a second and cannot be cut short,
// so no window waits for it: a window closed while its dictionaries open just stops
// listening, and windows that ask for the same set meanwhile share one opening. The
// loader belongs to the application and waits, when the program ends, for what is still
// opening.
class DictionaryLoader : public QObject
{
public:
    struct Result
    {
        std::shared_ptr<Dictionaries> dictionaries;
        QStringList errors; // one for each dictionary that could not be opened
    };
    using Done = std::function<void(const Result &)>;

    static DictionaryLoader &instance();
    ~DictionaryLoader() override;

    // Opens `chosen` with the personal word list kept in `personalFile`, and calls `done`
    // on the window's thread once they are open, unless `receiver` is gone by then.
    void open(const QList<Dictionary::Files> &chosen, const QString &personalFile,
              QObject *receiver, Done done);

private:
    explicit DictionaryLoader(QObject *parent);

    struct Opening
    {
        QThread *thread = nullptr;
        std::shared_ptr<Result> result;
        QList<std::pair<QPointer<QObject>, Done>> waiting;
    };
    QHash<QString, Opening> m_openings; // by the files and the personal list they read
};
