/*
 * Runs the opening of a dictionary set on a worker thread and hands the shared result to whoever
 * asked for it. Requests are gathered in m_openings under a key, so a request for a set still
 * opening joins the waiting list there. When the thread finishes, the entry is removed and the
 * callbacks run on the loader's thread.
 */
#include "spelling/dictionaryloader.h"

#include "spelling/dictionaries.h"

#include <QCoreApplication>
#include <QThread>

DictionaryLoader &DictionaryLoader::instance()
{
    static QPointer<DictionaryLoader> loader;
    if (!loader)
        loader = new DictionaryLoader(QCoreApplication::instance());
    return *loader;
}

DictionaryLoader::DictionaryLoader(QObject *parent)
    : QObject(parent)
{
}

DictionaryLoader::~DictionaryLoader()
{
    for (const Opening &opening : std::as_const(m_openings)) {
        opening.thread->wait();
        delete opening.thread;
    }
}

void DictionaryLoader::open(const QList<Dictionary::Files> &chosen, const QString &personalFile,
                            QObject *receiver, Done done)
{
    // The order of the files counts: the same dictionaries in another order make another key.
    QString key = personalFile;
    for (const Dictionary::Files &files : chosen)
        key += u'\n' + files.affixPath + u'\n' + files.wordsPath;

    auto found = m_openings.find(key);
    if (found != m_openings.end()) {
        found->waiting.append({receiver, std::move(done)});
        return;
    }

    Opening opening;
    opening.result = std::make_shared<Result>();
    opening.waiting.append({receiver, std::move(done)});
    // The worker fills only the shared result and touches no member of the loader.
    opening.thread = QThread::create([chosen, personalFile, result = opening.result] {
        result->dictionaries = std::make_shared<Dictionaries>(personalFile);
        for (const Dictionary::Files &files : chosen) {
            Dictionary::Opened opened = Dictionary::Open(files);
            if (opened.dictionary)
                result->dictionaries->add(std::move(opened.dictionary));
            else
                result->errors << opened.error;
        }
    });
    connect(opening.thread, &QThread::finished, this, [this, key] {
        // Taken out before the callbacks run, so one that calls open() for the same set starts a
        // new opening.
        const Opening finished = m_openings.take(key);
        finished.thread->deleteLater();
        for (const auto &[receiver, done] : finished.waiting) {
            if (receiver)
                done(*finished.result);
        }
    });
    QThread *thread = opening.thread;
    m_openings.insert(key, std::move(opening));
    thread->start(QThread::LowPriority);
}
