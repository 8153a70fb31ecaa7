#pragma once

#include <QObject>

class ContentModel;
class ContentTree;
class ContentTreeView;
class MainMenus;
class Navigator;
class NewNoteCommand;
class NotebookEditor;
class QToolButton;
class QWidget;
class SpellingWiring;
class TextCommands;
class TextHandlers;
class UserDialogs;
struct TMemoEdit;

// Connects the editing commands to the window around them: the menu entries and the
// new-item buttons that run them, and the tree, navigator and dialogs they ask; sets the
// order in which the editor offers its keys, clicks and drops to its inputs; makes the
// spell checking's wiring (SpellingWiring).
class EditingWiring : public QObject
{
    Q_OBJECT

public:
    // What of the window the commands use; the window builds it.
    struct Parts
    {
        QWidget *window = nullptr; // parents the dialogs and the commands
        UserDialogs *dialogs = nullptr;
        MainMenus *menus = nullptr;
        Navigator *navigator = nullptr;
        ContentTree *browser = nullptr;
        ContentTreeView *tvCntText = nullptr;
        ContentModel *tvCntData = nullptr;
        TMemoEdit *editor = nullptr;
        NotebookEditor *memText = nullptr;
        QToolButton *treeNewItem = nullptr; // the new-item buttons beside the tree
        QToolButton *textNewItem = nullptr; // and beside the text
        int readOnlyLines = 0;              // lines of the read-only prefix
        TextHandlers *textHandlers = nullptr; // the editor's clicks
    };

    explicit EditingWiring(const Parts &parts);

    NewNoteCommand *newNote() const { return m_newNote; }
    TextCommands *textCommands() const { return m_textCommands; }
    SpellingWiring *spelling() const { return m_spelling; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMenus(MainMenus *menus);
    void connectClipboard(const Parts &parts);

    NewNoteCommand *m_newNote = nullptr;
    TextCommands *m_textCommands = nullptr;
    SpellingWiring *m_spelling = nullptr;
};
