#pragma once

#include "storage/notebookfiles.h"
#include "versions/sectionmerge.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

    // What the window asks of one sync.
    struct Request
    {
        // The notebook as the window holds it when it differs from the store's newest
        // version (unsaved edits); absent: that version is the window's notebook.
        std::optional<SectionMerge::Pair> current;
        // When set, gives `current` on the thread the sync runs on (the window hands over
        // its text, not its files' form, which takes long to make).
        std::function<SectionMerge::Pair()> makeCurrent;
        // The window holds unsaved edits: the merge is only handed to the window, the
        // store records nothing; the window's next save records it, and the sync after
        // that save pushes it. Edits never leave the computer before they are saved.
        bool mergeOnly = false;
        // The window's notebook is the built-in one, untouched: a store with no version
        // of its own takes the remote's notebook. Otherwise such a store shares no
        // version with the remote, and nothing is taken.
        bool replaceable = false;
        // When not "": the remote's address, kept as "origin" before the sync.
        QString newRemote;
    };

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
        // With `Changed`: the notebook the merge took as this computer's ("" for a
        // notebook taken whole from the remote), for the window to merge in what it was
        // edited since.
        SectionMerge::Pair ours;
        // With `Changed`: how the text of `ours` became that of `pair`, for the window to
        // replace only that stretch (worked out on the recorder's thread).
        NotebookFiles::TextEdit edit;
        QStringList conflicts;      // sections where the notebook's text won
        QByteArray theirConflicts;  // the other computer's form of them
        qint64 received = 0;        // bytes fetched
        qint64 sent = 0;            // bytes pushed
    };

    // `store` records the merge (unless `request.mergeOnly`).
    static Outcome Run(VersionStore &store, const QString &base, const Request &request,
                       const QString &computer, const QDateTime &when);
};
