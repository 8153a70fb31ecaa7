#pragma once

#include "storage/notebookedit.h"
#include "versions/notebooksync.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class VersionRecorder;

// Runs the window's syncs with the remote: on "Synchronizovať", after each save of the
// notebook and once the window shows it, when a remote is set. The recorder's thread does
// the work; typing never waits. A merge the remote brings comes into the window as one
// undo step, merged with what the window was edited since; while the window holds unsaved
// edits they stay on this computer. Sections both computers changed on the same lines
// keep the window's text; the other computer's goes to a copy beside the notebook, named
// in one message.
class SyncController : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The window holds what the notebook's files do not.
        std::function<bool()> unsaved;
        // Another window writes the notebook.
        std::function<bool()> readOnly;
        // The notebook is the built-in one, as the program wrote it into a new folder.
        std::function<bool()> builtIn;
        // A way to make the notebook as the window holds it now in its files' form, later
        // and on any thread; and its tree file alone.
        std::function<std::function<SectionMerge::Pair()>()> windowPairLater;
        std::function<QByteArray()> windowTree;
        // Changes with every edit of the window's text.
        std::function<int()> revision;
        // Takes `pair` in as one undo step; `edit`, when it still fits the window's text,
        // saves reading `pair` whole.
        std::function<void(const SectionMerge::Pair &pair, const NotebookFiles::TextEdit &edit)>
            take;
        // Makes `edit` in the window's text as one undo step when it fits it; false when it
        // does not (nothing changed).
        std::function<bool(const NotebookFiles::TextEdit &edit)> takeEdit;
        // The length of the read-only prefix in front of the stored text.
        std::function<qsizetype()> prefixLength;
        // Saves the notebook; false when it could not (the user was told).
        std::function<bool()> save;
        // Writes `pair` as the notebook's files and reads it as at a reload; "" or why not.
        std::function<QString(const SectionMerge::Pair &pair)> replace;
        // The remote's address, asked with `current` filled in; nothing when cancelled.
        std::function<std::optional<QString>(const QString &current)> askAddress;
        // Tells the user, without taking the focus.
        std::function<void(const QString &text)> tell;
        // A sync runs (true) or ended.
        std::function<void(bool running)> showRunning;
    };

    SyncController(VersionRecorder *recorder, Hooks hooks, QObject *parent = nullptr);

    // "Synchronizácia…": asks for the remote's address, keeps it, syncs.
    void setUp();
    // "Synchronizovať"; without a remote it asks for one first.
    void syncNow();
    // The notebook's files were written.
    void saved();
    // The window shows the notebook: the first sync of the session.
    void started();

    bool running() const { return m_running; }
    // The window's text was edited (positions in the editor's units).
    void edited(const NotebookEdit &edit);

private:
    enum class Trigger { Command, Automatic };

    QString remote();
    // `justSaved`: asked from within a save of the notebook, which wrote all it holds.
    void request(Trigger trigger, const QString &newRemote = {}, bool justSaved = false);
    void finished(const NotebookSync::Outcome &outcome);
    void takeIntoWindow(const NotebookSync::Outcome &outcome);
    void keepConflicts(const QStringList &sections, const QByteArray &theirs);
    bool rebase(NotebookFiles::TextEdit &edit) const;

    VersionRecorder *m_recorder;
    Hooks m_hooks;
    QString m_remoteGiven;             // the address last given in the dialog
    bool m_running = false;
    bool m_again = false;              // asked for while one ran
    QString m_againRemote;             // an address given while one ran
    Trigger m_trigger = Trigger::Automatic;
    bool m_mergeOnly = false;          // the running sync's request
    int m_saves = 0;                   // saves of the notebook in this session
    int m_savesAtRequest = 0;
    int m_revisionAtRequest = 0;
    bool m_taking = false;             // the save after a merge taken in is the sync's own
    QList<NotebookEdit> m_editsSince;  // the window's edits while the sync runs
    QString m_lastError;               // told once while it repeats
    QByteArray m_lastConflicts;        // the other computer's text last kept in a copy
};
