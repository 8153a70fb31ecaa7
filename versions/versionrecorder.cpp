#include "versions/versionrecorder.h"

#include "versions/synctexts.h"
#include "versions/versiontexts.h"

#include <git2.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <memory>

// Lives on the recorder's thread and owns the store there.
class VersionRecorderWorker : public QObject
{
public:
    explicit VersionRecorderWorker(VersionRecorder *recorder)
        : m_recorder(recorder)
    {
    }

    void record(const WrittenPair &pair, const QDateTime &when);
    void sync(const NotebookSync::Request &request, const QDateTime &when);

private:
    QString openStore(const QByteArray &text, const QByteArray &tree, const QDateTime &when,
                      VersionStore::Recorded *first);
    void fail(const QString &store, const QString &error);

    VersionRecorder *m_recorder;
    std::unique_ptr<VersionStore> m_store;
    bool m_told = false;
    // The save whose text the store recorded last (WrittenPair::serial), 0 for none.
    quint64 m_lastSerial = 0;
};

namespace {

QString refusal(const VersionStore::Refused &refused)
{
    switch (refused.fault) {
    case VersionStore::Fault::OtherNotebook:
        return VersionText::StoreOtherNotebook().arg(refused.path);
    case VersionStore::Fault::Broken:
        return VersionText::StoreBroken().arg(refused.path);
    case VersionStore::Fault::Foreign:
    case VersionStore::Fault::None:
        break;
    }
    return VersionText::StoreForeign().arg(refused.path);
}

} // namespace

QString VersionRecorderWorker::openStore(const QByteArray &text, const QByteArray &tree,
                                         const QDateTime &when, VersionStore::Recorded *first)
{
    QStringList refusals;
    QList<VersionStore::Refused> passed;
    const QString computer = QSysInfo::machineHostName();
    VersionStore::Location location =
        VersionStore::Locate(m_recorder->folder(), m_recorder->base());
    passed = location.refused;
    // A store of this notebook's name whose newest version shares no section with the
    // text saved is another notebook's: the next free name is tried.
    while (true) {
        auto store = std::make_unique<VersionStore>(location.path, m_recorder->base());
        if (QString error = store->open(true); !error.isEmpty())
            return error;
        *first = store->record(text, tree, computer, when, location.exists);
        if (first->fault == VersionStore::Fault::None) {
            m_store = std::move(store);
            break;
        }
        passed << VersionStore::Refused{location.path, first->fault, first->error};
        store.reset();
        // The next name after the one refused.
        int number = 2;
        while (true) {
            const QString path = QDir(m_recorder->folder()).filePath(
                VersionStore::StoreName(m_recorder->base(), number++));
            if (std::any_of(passed.cbegin(), passed.cend(),
                            [&path](const VersionStore::Refused &r) { return r.path == path; }))
                continue;
            const QFileInfo info(path);
            if (!info.exists()) {
                location = {path, false, {}};
                break;
            }
            const VersionStore::Refused checked = VersionStore::Check(path, m_recorder->base());
            if (checked.fault == VersionStore::Fault::None) {
                location = {path, true, {}};
                break;
            }
            passed << checked;
        }
    }
    m_recorder->setStorePath(m_store->path());
    if (!passed.isEmpty()) {
        for (const VersionStore::Refused &refused : std::as_const(passed))
            refusals << refusal(refused);
        refusals << VersionText::StoreAside().arg(m_store->path());
        emit m_recorder->storesRefused(refusals.join(u'\n'));
    }
    return {};
}

void VersionRecorderWorker::fail(const QString &store, const QString &error)
{
    if (m_told)
        return;
    m_told = true;
    emit m_recorder->failed(VersionText::RecordingFailed().arg(store, error));
}

void VersionRecorderWorker::record(const WrittenPair &pair, const QDateTime &when)
{
    QString error;
    const QByteArray tree = pair.treeBytes(&error);
    const VersionStore::Splice splice{pair.spliceHead, pair.spliceMiddle, pair.spliceTailFrom,
                                      pair.spliceOldSize};
    // A file spliced from the one the store recorded last is made from that text: the
    // file is not read, and only the stretch the save wrote anew is compared.
    const bool fromLast = error.isEmpty() && m_store && pair.basedOn != 0
                          && pair.basedOn == m_lastSerial && pair.spliceHead >= 0
                          && m_store->canSplice(splice);
    const QByteArray text = fromLast || !error.isEmpty() ? QByteArray() : pair.textBytes(&error);
    if (!error.isEmpty()) {
        m_lastSerial = 0;
        fail(m_store ? m_store->path() : m_recorder->folder(), error);
        return;
    }
    // The store's last text is this save's from now on, or another file's.
    const quint64 serial =
        pair.serial != 0 ? pair.serial : (pair.base == m_recorder->base() ? m_lastSerial : 0);
    m_lastSerial = 0;
    VersionStore::Recorded result;
    if (fromLast) {
        result = m_store->recordSplice(splice, tree, QSysInfo::machineHostName(), when);
    } else if (!m_store) {
        error = openStore(text, tree, when, &result);
        if (!error.isEmpty()) {
            const VersionStore::Location location =
                VersionStore::Locate(m_recorder->folder(), m_recorder->base());
            fail(location.path, error);
            return;
        }
    } else {
        result = m_store->record(text, tree, QSysInfo::machineHostName(), when);
    }
    if (!result.error.isEmpty()) {
        fail(m_store->path(), result.error);
        return;
    }
    m_lastSerial = serial;
    if (result.recorded)
        emit m_recorder->recorded(result.version);
}

void VersionRecorderWorker::sync(const NotebookSync::Request &request, const QDateTime &when)
{
    if (!m_store) {
        const VersionStore::Location location =
            VersionStore::Locate(m_recorder->folder(), m_recorder->base());
        auto store = std::make_unique<VersionStore>(location.path, m_recorder->base());
        if (const QString error = store->open(true); !error.isEmpty()) {
            NotebookSync::Outcome failed;
            failed.error = SyncText::StoreFailed().arg(error) + u'\n' + SyncText::NothingChanged();
            emit m_recorder->synced(failed);
            return;
        }
        m_store = std::move(store);
        m_recorder->setStorePath(m_store->path());
    }
    NotebookSync::Request asked = request;
    if (asked.makeCurrent) {
        asked.current = asked.makeCurrent();
        asked.makeCurrent = nullptr;
    }
    NotebookSync::Outcome outcome = NotebookSync::Run(
        *m_store, m_recorder->base(), asked, QSysInfo::machineHostName(), when);
    // The window replaces only what changed; reading both texts is done here, not there.
    if (outcome.kind == NotebookSync::Outcome::Kind::Changed && !outcome.ours.text.isEmpty())
        outcome.edit = NotebookFiles::EditBetween(outcome.ours.text, outcome.pair.text);
    // The store's newest text is the merge's now, not the last save's; a sync that failed
    // may have recorded a merge before it put the branch back. Either way the next save is
    // recorded from its file, not spliced onto the last one.
    using Kind = NotebookSync::Outcome::Kind;
    if (outcome.kind == Kind::Changed || outcome.kind == Kind::Failed)
        m_lastSerial = 0;
    emit m_recorder->synced(outcome);
}

VersionRecorder::VersionRecorder(const QString &folder, const QString &base, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_base(base)
{
    qRegisterMetaType<VersionStore::Version>();
    qRegisterMetaType<NotebookSync::Outcome>();
    // The Git library and what it builds on are set up here, on the window's thread, before
    // the program registers its own handler for the end of the process: the handlers run
    // in reverse order, so the program's last save and its recording come before the
    // library's clean-up, never on a thread racing with it.
    git_libgit2_init();
    m_worker = new VersionRecorderWorker(this);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("versions"));
    m_thread.start(QThread::LowPriority);
}

VersionRecorder::~VersionRecorder()
{
    finish();
    m_thread.quit();
    m_thread.wait();
    git_libgit2_shutdown();
}

void VersionRecorder::record(const WrittenPair &pair)
{
    const QDateTime when = QDateTime::currentDateTime();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, pair, when] {
        worker->record(pair, when);
    }, Qt::QueuedConnection);
}

void VersionRecorder::sync(const NotebookSync::Request &request)
{
    const QDateTime when = QDateTime::currentDateTime();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, request, when] {
        worker->sync(request, when);
    }, Qt::QueuedConnection);
}

QString VersionRecorder::remote() const
{
    QString path = storePath();
    if (path.isEmpty())
        path = VersionStore::Locate(m_folder, m_base).path;
    return QFileInfo::exists(path) ? NotebookSync::Remote(path) : QString();
}

void VersionRecorder::finish()
{
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
}

QString VersionRecorder::storePath() const
{
    const QMutexLocker lock(&m_mutex);
    return m_storePath;
}

void VersionRecorder::setStorePath(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_storePath = path;
}
