#pragma once

#include <QObject>
#include <QString>

class ContentModel;
class ContentTree;
class HistoryControls;
class NotebookDocument;
class LinkDispatcher;
class Navigator;
class QAction;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TextHandlers;
struct TMemoEdit;

// The hypertext side of the window put together: the history with its arrows, the
// mouse handlers of the editor, and the menu commands that move through the notebook
// (the go-to commands, following the link at the caret, the history steps, the
// protection switch and renaming a tree item).
class LinkCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QPlainTextEdit *memText = nullptr;
        NotebookDocument *notebook = nullptr; // the document of memText
        QToolButton *sbHistPrior = nullptr;
        QToolButton *sbHistNext = nullptr;
        QLabel *lblNoteTitle = nullptr;
        QWidget *window = nullptr;
        Navigator *navigator = nullptr;
        LinkDispatcher *dispatcher = nullptr;
        const ContentModel *tvCntData = nullptr;
        ContentTree *browser = nullptr;
        TMemoEdit *editor = nullptr; // with the section list, shows bracketed topics
    };

    // The menu entries that run the commands.
    struct MenuEntries
    {
        QAction *runLink = nullptr;
        QAction *protect = nullptr;
        QAction *renameItem = nullptr;
        QAction *histPrior = nullptr;
        QAction *histNext = nullptr;
        // The go-to commands.
        QAction *content = nullptr;
        QAction *notes = nullptr;
        QAction *notesNext = nullptr;
        QAction *howDoneIt = nullptr;
        QAction *howDoneItNext = nullptr;
        QAction *showHelp = nullptr;
        QAction *showHelpNext = nullptr;
        QAction *about = nullptr;
    };

    explicit LinkCommands(const Parts &parts, QObject *parent = nullptr);

    // Connects the commands to their menu entries.
    void connectMenu(const MenuEntries &menu);

    HistoryControls *history() const { return m_history; }
    TextHandlers *textHandlers() const { return m_textHandlers; }

private:
    // Shows a bracketed topic and makes its entry of the section list the current one.
    void GoToTopic(const QString &name);

    Parts m_parts;
    HistoryControls *m_history = nullptr;
    TextHandlers *m_textHandlers = nullptr;
};
