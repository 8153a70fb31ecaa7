#pragma once

#include <QObject>

class MainMenus;
class NotebookDocument;
class NotebookSession;
class NotebookStartup;
class SyncController;
class TitleProgress;
class UserDialogs;
class VersionRecorder;

// Connects the sync with a remote to the window: "Synchronizácia…" and "Synchronizovať",
// a sync after each save of the notebook and once it is shown, the title while one runs,
// and the notebook a sync brings taken into the editor and the tree.
class SyncWiring : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget *window = nullptr;
        UserDialogs *dialogs = nullptr;
        MainMenus *menus = nullptr;
        NotebookSession *session = nullptr;
        NotebookDocument *notebook = nullptr;
        NotebookStartup *startup = nullptr;
        TitleProgress *title = nullptr;
        VersionRecorder *recorder = nullptr;
    };

    explicit SyncWiring(const Parts &parts);

    SyncController *controller() const { return m_controller; }

private:
    SyncController *m_controller = nullptr;
};
