#pragma once

#include "versions/sectionmerge.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class VersionStore;

// Syncs a notebook's version store with the remote "origin" in its Git configuration:
// fetch, merge with the common version by sections, record, push. Blocking: run it on a
// worker. Remotes are local folders, file:// addresses and ssh through the user's agent;
// nothing secret is ever written.
class NotebookSync
{
public:
    // The address of the store's "origin", or "".
    static QString Remote(const QString &storePath);
    // Sets "origin" to `url`. Returns "" or why not.
    static QString SetRemote(const QString &storePath, const QString &url);

    struct Outcome
    {
        enum class Kind {
            Failed,   // nothing changed; `error` says why
            UpToDate, // the remote and the store agree with the notebook
            Pushed,   // the remote took the store's newer versions
            Changed,  // `pair` is the notebook now: the window and its files take it
        };
        Kind kind = Kind::Failed;
        QString error;
        SectionMerge::Pair pair;
        QStringList conflicts;      // sections where the notebook's text won
        QByteArray theirConflicts;  // the other computer's form of them
        qint64 received = 0;        // bytes fetched
        qint64 sent = 0;            // bytes pushed
    };

    // `current` is the notebook as the window holds it, saved or not; `store` records the
    // merge.
    static Outcome Run(VersionStore &store, const QString &base, const SectionMerge::Pair &current,
                       const QString &computer, const QDateTime &when);
};
