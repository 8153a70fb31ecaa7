/*
 * Builds a SyncController from callbacks into the notebook session, the dialogs and the window's
 * title, then links menu entries and notebook signals to it. The hooks are filled first because
 * they are moved into the controller, and the connections come last because they need it as their
 * receiver. The callbacks hold plain pointers taken from Parts, so those objects must live as long
 * as the hooks may be called.
 */
#include "app/syncwiring.h"

#include "app/frame/titleprogress.h"
#include "app/mainmenus.h"
#include "app/notebookstartup.h"
#include "app/userdialogs.h"
#include "storage/defaultnotebook.h"
#include "storage/notebookfiles.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/notebooksession.h"
#include "versions/synccontroller.h"
#include "versions/synctexts.h"
#include "versions/versionrecorder.h"

#include <QAction>
#include <QFile>
#include <QWidget>

namespace {

// True when file `name` holds exactly `bytes`; a file of another size is not read.
bool holds(const QString &name, const QByteArray &bytes)
{
    // A missing file has size 0, so for empty `bytes` it is the failing open() that makes the
    // answer false.
    QFile file(name);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly)
           && file.readAll() == bytes;
}

} // namespace

// The window is the QObject parent and deletes this object, which in turn owns the controller.
// `parts` is only a reference, so the lambdas capture copies of its pointers and never `parts`
// itself.
SyncWiring::SyncWiring(const Parts &parts)
    : QObject(parts.window)
{
    NotebookSession *session = parts.session;
    QWidget *window = parts.window;
    UserDialogs *dialogs = parts.dialogs;
    const QString base = NotebookSession::NotebookBase;

    SyncController::Hooks hooks;
    hooks.unsaved = [session] { return session->hasUnsavedEdits(); };
    hooks.readOnly = [session] { return session->readOnly(); };
    // Compares the files on disk at each call, not the text in the window; both must match the
    // default notebook.
    hooks.builtIn = [base] {
        return holds(NotebookFiles::TextFileName(base), DefaultNotebook::text())
               && holds(NotebookFiles::TreeFileName(base), DefaultNotebook::tree());
    };
    // Works in two steps: calling the hook takes fileFormLater() from the session at once, and the
    // function it returns makes the pair when called. That inner function captures only `files`,
    // not the session pointer.
    hooks.windowPairLater = [session]() -> std::function<SectionMerge::Pair()> {
        return [files = session->fileFormLater()] {
            const NotebookSession::FileForm made = files();
            return SectionMerge::Pair{made.text, made.tree};
        };
    };
    hooks.windowTree = [session] { return session->treeFileForm(); };
    hooks.revision = [session] { return session->revision(); };
    hooks.take = [session](const SectionMerge::Pair &pair, const NotebookFiles::TextEdit &edit) {
        session->takeFileForm({pair.text, pair.tree}, edit);
    };
    hooks.takeEdit = [session](const NotebookFiles::TextEdit &edit) {
        return session->takeEdit(edit);
    };
    hooks.prefixLength = [session] { return session->readOnlyPrefix().size(); };
    hooks.save = [session, base] { return session->save(base); };
    hooks.replace = [session](const SectionMerge::Pair &pair) {
        return session->replaceNotebook({pair.text, pair.tree});
    };
    hooks.askAddress = [dialogs, window](const QString &current) {
        return dialogs->askText(window, SyncText::AddressCaption(), SyncText::AddressLabel(),
                                current);
    };
    hooks.tell = [dialogs, window](const QString &text) { dialogs->tellInWindow(window, text); };
    hooks.showRunning = [title = parts.title](bool running) { title->showSyncing(running); };
    m_controller = new SyncController(parts.recorder, std::move(hooks), this);

    connect(parts.menus->action(MainMenus::Entry::SetUpSync), &QAction::triggered, m_controller,
            &SyncController::setUp);
    connect(parts.menus->action(MainMenus::Entry::Sync), &QAction::triggered, m_controller,
            &SyncController::syncNow);
    // The signal names the base that was written, and a pair written under another base must not
    // count as a save of this notebook. With the controller as context object, the connection ends
    // when it is destroyed, so the captured pointer is not used afterwards.
    connect(session, &NotebookSession::pairWritten, m_controller,
            [controller = m_controller, base](const WrittenPair &pair) {
                if (pair.base == base)
                    controller->saved();
            });
    connect(parts.startup, &NotebookStartup::firstNoteShown, m_controller,
            &SyncController::started);
    connect(parts.notebook, &NotebookDocument::edited, m_controller, &SyncController::edited);
}
