#pragma once

#include "storage/writtenpair.h"
#include "versions/notebooksync.h"
#include "versions/versionstore.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

class VersionRecorderWorker;

// Records each saved pair as a version, on a thread of its own: record() returns at once,
// so neither the save nor the typing waits for the store. The store is found at the first
// recording; stores passed over on the way (another program's, another notebook's,
// broken) are reported once and left untouched. A failed recording is reported once; the
// next ones are still tried.
class VersionRecorder : public QObject
{
    Q_OBJECT

public:
    // The store of notebook `base` in folder `folder` (see VersionStore::Locate).
    VersionRecorder(const QString &folder, const QString &base, QObject *parent = nullptr);
    // Finishes the recordings handed in before it returns.
    ~VersionRecorder() override;

    void record(const WrittenPair &pair);
    // Syncs the store with its remote, after the recordings handed in before. The store is
    // made first when there is none, so a new notebook folder can take the remote's
    // notebook.
    void sync(const NotebookSync::Request &request);
    // The address of the store's remote, or "" (none yet, or no store yet).
    QString remote() const;
    // Waits until every recording handed in so far is done.
    void finish();
    // The store recorded into, or "" before the first recording found one.
    QString storePath() const;
    const QString &folder() const { return m_folder; }
    const QString &base() const { return m_base; }

signals:
    void recorded(const VersionStore::Version &version);
    void synced(const NotebookSync::Outcome &outcome);
    // The first failed recording: the message for the user.
    void failed(const QString &message);
    // Stores passed over and where recording goes instead.
    void storesRefused(const QString &message);

private:
    friend class VersionRecorderWorker;
    void setStorePath(const QString &path);

    QString m_folder;
    QString m_base;
    QThread m_thread;
    VersionRecorderWorker *m_worker = nullptr;
    mutable QMutex m_mutex;
    QString m_storePath;
};
