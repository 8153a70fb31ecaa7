#pragma once

#include <QHash>
#include <QList>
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
    // The entries the rest of the program reaches: the main menu's commands, the "Choď na"
    // submenu, and the popup's entries that carry a mark, open a submenu or are run.
    // Their object names ("mmiSave", "pmiWordWrap"...) are written once, in mainmenus.cpp.
    // PopupDictionaries opens the popup's list of installed dictionaries, which the
    // spelling wiring fills.
    enum class Entry {
        Reload, LoadBackUp, Save, BackUp, VersionHistory, SetUpSync, Sync,
        NewItem, NewSubItem, Underline, DateTime, HardSpace, Protect, RenameItem,
        Find, FindNext, FindEverywhere, LinksHere, CheckLinks,
        WordWrap, Font, ZoomIn, ZoomOut, ZoomDefault,
        HardSpaceVisible, FullScreen, Spelling,
        GoMenu, Content, Notes, NotesNext, HowDoneIt, HowDoneItNext, RunLink, HistPrior,
        HistNext, QuickJump,
        ShowHelp, ShowHelpNext, About,
        PopupNewNote, PopupProtect, PopupRenameItem, PopupSearchMenu, PopupFindEverywhere,
        PopupFullScreen, PopupWordWrap, PopupHardSpaceVisible, PopupGoMenu,
        PopupSpelling, PopupDictionaries,
        Count
    };

    explicit MainMenus(QWidget *window);

    QAction *action(Entry entry) const;
    // The superscript typing keys: Ctrl+Alt+A (0) to Ctrl+Alt+Z (25), and
    // Ctrl+Alt+keypad 1 (0) to 3 (2).
    QAction *superscriptLetter(int index) const { return m_letters.value(index); }
    QAction *superscriptDigit(int index) const { return m_digits.value(index); }
    QMenu *popup() const { return m_popup; }
    QMenuBar *mainMenu() const { return m_mainMenu; }

private:
    QAction *addMain(QMenu *menu, Entry entry, const QString &caption,
                     QKeyCombination key = {});
    QAction *addMain(QMenu *menu, const char *name, const QString &caption,
                     QKeyCombination key = {});
    QAction *named(const QString &name) const { return m_actions.value(name, nullptr); }
    QMenu *addMainMenu(QMenu *parent, const char *name, const QString &caption);
    void buildMainMenu(QWidget *window);
    void buildPopup();

    QMenuBar *m_mainMenu = nullptr;
    QMenu *m_popup = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_letters;
    QList<QAction *> m_digits;
};
