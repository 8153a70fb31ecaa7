#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The window's two menus: the hidden main menu `MainMenu1`, whose shortcuts are the
// window's keyboard commands, and the popup menu `PMenu` the menu buttons open. Its
// entries show the shortcuts and run the commands of the matching main-menu entries,
// so a command is connected once, to its `mmi` action.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    explicit MainMenus(QWidget *window);

    // An entry by its name: "mmiSave", "pmiSave", "mmiFiles", "pmiFilesN1"...;
    // nullptr for an unknown name.
    QAction *action(const QString &name) const;
    QMenu *popup() const { return m_popup; }
    QMenuBar *mainMenu() const { return m_mainMenu; }

private:
    QAction *addMain(QMenu *menu, const char *name, const QString &caption,
                     QKeyCombination key = {});
    QMenu *addMainMenu(QMenu *parent, const char *name, const QString &caption);
    void buildMainMenu(QWidget *window);
    void buildPopup();

    QMenuBar *m_mainMenu = nullptr;
    QMenu *m_popup = nullptr;
    QHash<QString, QAction *> m_actions;
};
