#include "versions/synccontroller.h"

#include "storage/diskstate.h"
#include "storage/notebookfiles.h"
#include "storage/wholefile.h"
#include "versions/sectionmerge.h"
#include "versions/synctexts.h"
#include "versions/versionrecorder.h"

#include <QDateTime>
#include <QDir>

#include <utility>

SyncController::SyncController(VersionRecorder *recorder, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_recorder(recorder)
    , m_hooks(std::move(hooks))
{
    connect(m_recorder, &VersionRecorder::synced, this, &SyncController::finished);
}

QString SyncController::remote()
{
    // Read each time: a remote set with git itself counts at once. One given in the
    // dialog counts before the recorder's thread has written it.
    const QString kept = m_recorder->remote();
    return kept.isEmpty() ? m_remoteGiven : kept;
}

void SyncController::setUp()
{
    if (m_hooks.readOnly()) {
        m_hooks.tell(SyncText::ReadOnlyWindow());
        return;
    }
    const std::optional<QString> address = m_hooks.askAddress(remote());
    if (!address || address->trimmed().isEmpty())
        return;
    m_remoteGiven = address->trimmed();
    request(Trigger::Command, m_remoteGiven);
}

void SyncController::syncNow()
{
    if (remote().isEmpty()) {
        setUp();
        return;
    }
    if (m_hooks.readOnly()) {
        m_hooks.tell(SyncText::ReadOnlyWindow());
        return;
    }
    request(Trigger::Command);
}

void SyncController::saved()
{
    ++m_saves;
    if (m_taking || m_hooks.readOnly() || remote().isEmpty())
        return;
    // Asked at once, so that the save at the close is synced before the program ends.
    // The store holds what the window does now: nothing is merged for the window alone.
    request(Trigger::Automatic, {}, true);
}

void SyncController::started()
{
    if (m_hooks.readOnly() || remote().isEmpty())
        return;
    request(Trigger::Automatic);
}

void SyncController::request(Trigger trigger, const QString &newRemote, bool justSaved)
{
    if (m_running) {
        // One sync at a time; the one asked for meanwhile runs after it (with the address
        // given meanwhile), and a command then speaks for both.
        m_again = true;
        if (!newRemote.isEmpty())
            m_againRemote = newRemote;
        if (trigger == Trigger::Command)
            m_trigger = Trigger::Command;
        return;
    }
    NotebookSync::Request request;
    request.newRemote = newRemote;
    // The store holds every save; unsaved edits are merged for the window only.
    request.mergeOnly = !justSaved && m_hooks.unsaved();
    if (request.mergeOnly)
        request.makeCurrent = m_hooks.windowPairLater();
    else
        request.replaceable = m_hooks.builtIn();
    m_trigger = trigger;
    m_running = true;
    m_mergeOnly = request.mergeOnly;
    m_savesAtRequest = m_saves;
    m_revisionAtRequest = m_hooks.revision();
    m_editsSince.clear();
    m_hooks.showRunning(true);
    m_recorder->sync(request);
}

void SyncController::edited(const NotebookEdit &edit)
{
    if (m_running)
        m_editsSince << edit;
}

// Moves `edit`, worked out on the window's text as it was when the sync was asked, over the
// edits made since; false when one of them reached into the lines it touches (there both
// sides changed the same lines, which the merge by sections settles).
bool SyncController::rebase(NotebookFiles::TextEdit &edit) const
{
    if (edit.from < 0)
        return false;
    const qsizetype prefix = m_hooks.prefixLength();
    qsizetype linesFrom = prefix + edit.linesFrom;
    qsizetype linesEnd = prefix + edit.linesEnd;
    for (const NotebookEdit &made : m_editsSince) {
        if (!made.known)
            return false;
        if (made.removedEnd() < linesFrom) {
            linesFrom += made.growth();
            linesEnd += made.growth();
        } else if (made.position <= linesEnd) {
            return false;
        }
        edit.before += made.growth();
    }
    const qsizetype shift = linesFrom - prefix - edit.linesFrom;
    edit.from += shift;
    edit.linesFrom += shift;
    edit.linesEnd += shift;
    return true;
}

void SyncController::finished(const NotebookSync::Outcome &outcome)
{
    m_running = false;
    using Kind = NotebookSync::Outcome::Kind;
    if (outcome.kind == Kind::Failed) {
        // A failure that repeats at every save is told once, unless the user asks.
        if (m_trigger == Trigger::Command || outcome.error != m_lastError)
            m_hooks.tell(outcome.error);
        m_lastError = outcome.error;
    } else {
        m_lastError.clear();
    }
    if (outcome.kind == Kind::Changed)
        takeIntoWindow(outcome);
    if (m_again) {
        m_again = false;
        const Trigger trigger = m_trigger;
        m_trigger = Trigger::Automatic;
        request(trigger, std::exchange(m_againRemote, QString()));
        return;
    }
    m_trigger = Trigger::Automatic;
    m_hooks.showRunning(false);
}

void SyncController::takeIntoWindow(const NotebookSync::Outcome &outcome)
{
    QStringList conflicts = outcome.conflicts;
    QByteArray theirs = outcome.theirConflicts;
    // Unless the window was edited or saved since the sync was asked, it holds what the
    // merge took as this computer's notebook: the merge replaces it as it is.
    const bool asAsked = m_hooks.revision() == m_revisionAtRequest
                         && m_saves == m_savesAtRequest;
    if (outcome.ours.text.isEmpty() && outcome.ours.tree.isEmpty()) {
        // A new folder took the remote's notebook whole: read as at a start, unless the
        // window was edited meanwhile (then it comes in as one undo step).
        if (!asAsked || m_hooks.unsaved()) {
            m_hooks.take(outcome.pair, {});
        } else if (const QString error = m_hooks.replace(outcome.pair); !error.isEmpty()) {
            m_hooks.tell(error);
        }
        return;
    }
    const bool sameTree = m_hooks.windowTree() == outcome.ours.tree;
    NotebookFiles::TextEdit moved = outcome.edit;
    if (asAsked && sameTree) {
        m_hooks.take(outcome.pair, outcome.edit);
    } else if (sameTree && rebase(moved) && m_hooks.takeEdit(moved)) {
        // Edited while the sync ran, elsewhere than the merge changes: only that stretch
        // changes, and the edits stay.
    } else {
        // What changed here since is merged in, and wins where both changed the same lines.
        const SectionMerge::Result merged =
            SectionMerge::Merge(outcome.ours, m_hooks.windowPairLater()(), outcome.pair);
        m_hooks.take(merged.merged, {});
        for (const QString &section : merged.conflicts) {
            if (!conflicts.contains(section))
                conflicts << section;
        }
        theirs += merged.theirConflicts;
    }
    // The store holds the merge now; the files take it too, at once when the window was
    // saved since the sync was asked (that save's version lacks the merge, and the next
    // sync must not send it alone), otherwise unless the window holds unsaved edits.
    if (!m_mergeOnly && (asAsked || m_saves != m_savesAtRequest)) {
        m_taking = true;
        m_hooks.save();
        m_taking = false;
    }
    if (!conflicts.isEmpty())
        keepConflicts(conflicts, theirs);
}

void SyncController::keepConflicts(const QStringList &sections, const QByteArray &theirs)
{
    // The same conflict found again (the sync after the merge was saved) is told once.
    if (theirs == m_lastConflicts)
        return;
    m_lastConflicts = theirs;
    const QString said = SyncText::ConflictSections(sections.size())
                             .arg(sections.join(QStringLiteral(", ")));
    const QDir folder(m_recorder->folder());
    const QString copy = NotebookFiles::TextFileName(DiskState::CopyBase(
        folder.filePath(m_recorder->base()), SyncText::ConflictLabel(),
        QDateTime::currentDateTime()));
    const QString modeOf = folder.filePath(NotebookFiles::TextFileName(m_recorder->base()));
    if (const QString error = WholeFile::WriteWholeFile(copy, theirs, modeOf); !error.isEmpty()) {
        m_hooks.tell(said + SyncText::ConflictsNotKept().arg(error));
        return;
    }
    m_hooks.tell(said + SyncText::ConflictsKept().arg(QDir::toNativeSeparators(copy)));
}
