#pragma once

#include <QObject>

class HistoryController;
class HistoryPanel;
class MainMenus;
class NotebookSession;
class NotebookStartup;
class SyncWiring;
class QAction;
class TopicPanel;
class UserDialogs;
class VersionRecorder;
class Navigator;

// Connects the version history to the window: each save the session makes is handed to
// the recorder, "História verzií…" opens the history panel under the editor, what the
// recorder has to say reaches the user once, in the window, and the store syncs with its
// remote (SyncWiring).
class VersionsWiring : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget *window = nullptr;
        UserDialogs *dialogs = nullptr;
        MainMenus *menus = nullptr;
        TopicPanel *topic = nullptr;
        NotebookSession *session = nullptr;
        Navigator *navigator = nullptr; // whether hard spaces are shown
        NotebookStartup *startup = nullptr; // also the window's title
    };

    explicit VersionsWiring(const Parts &parts);

    VersionRecorder *recorder() const { return m_recorder; }
    HistoryPanel *panel() const { return m_panel; }
    HistoryController *controller() const { return m_controller; }
    SyncWiring *sync() const { return m_sync; }

private:
    VersionRecorder *m_recorder = nullptr;
    HistoryPanel *m_panel = nullptr;
    HistoryController *m_controller = nullptr;
    SyncWiring *m_sync = nullptr;
};
