#include "app/versionswiring.h"

#include "app/mainmenus.h"
#include "app/notebookstartup.h"
#include "app/panels/topicpanel.h"
#include "app/syncwiring.h"
#include "app/userdialogs.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultspanel.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/notebooksession.h"
#include "versions/ui/historycontroller.h"
#include "versions/ui/historypanel.h"
#include "versions/versionrecorder.h"

#include <QAction>
#include <QDir>
#include <QVBoxLayout>

VersionsWiring::VersionsWiring(const Parts &parts)
    : QObject(parts.window)
{
    // The notebook lives in the current folder; its versions beside it.
    m_recorder = new VersionRecorder(QDir::currentPath(), NotebookSession::NotebookBase, this);
    connect(parts.session, &NotebookSession::pairWritten, m_recorder, &VersionRecorder::record);
    // The program may end right after the session's last save, even through exit() when
    // the display is lost: that save is recorded before it goes on.
    connect(parts.session, &NotebookSession::sessionEnded, m_recorder, [this](bool final) {
        if (final)
            m_recorder->finish();
    });
    const auto tell = [dialogs = parts.dialogs, window = parts.window](const QString &text) {
        dialogs->tellInWindow(window, text);
    };
    connect(m_recorder, &VersionRecorder::failed, this, tell);
    connect(m_recorder, &VersionRecorder::storesRefused, this, tell);

    // Below the results list, where a panel under the editor opens.
    m_panel = new HistoryPanel(parts.topic);
    auto *layout = static_cast<QVBoxLayout *>(parts.topic->layout());
    layout->insertWidget(layout->indexOf(parts.topic->pnlResults()) + 1, m_panel);

    NotebookSession *session = parts.session;
    Navigator *navigator = parts.navigator;
    NotebookDocument *notebook = parts.topic->notebook();
    HistoryController::Hooks hooks;
    hooks.editorText = [notebook]() -> const QString & { return notebook->text().text(); };
    hooks.readOnlyPrefixLength = [session] { return session->readOnlyPrefix().size(); };
    hooks.hardSpacesVisible = [navigator] { return navigator->HardSpaceVisible; };
    hooks.tell = tell;
    m_controller = new HistoryController(parts.topic->memText(), m_panel, m_recorder,
                                         std::move(hooks), this);
    connect(parts.menus->action(MainMenus::Entry::VersionHistory), &QAction::triggered,
            m_controller, &HistoryController::open);

    m_sync = new SyncWiring({parts.window, parts.dialogs, parts.menus, parts.session, notebook,
                             parts.startup, parts.startup->titleProgress(), m_recorder});
}
