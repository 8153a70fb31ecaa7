#pragma once

#include "app/appinfo.h"
#include "app/notebookstartup.h"
#include "storage/ui/memoedit.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ButtonColumn;
class ContentModel;
class ContentTree;
class ContentTreeView;
class DesktopOpener;
class EditingWiring;
class FindPanel;
class LinkCommands;
class LinkDispatcher;
class MainMenus;
class NotebookSession;
class Navigator;
class QPlainTextEdit;
class QSplitter;
class RecoveryCopy;
class ResultsController;
class TitleBar;
class TitleProgress;
class TopicPanel;
class TreeColumn;
class UserDialogs;
class WindowFrame;

// The one main window: the self-drawn frame around the navigation tree on the left
// and the notebook editor on the right, and its menus; it wires the notebook's life
// cycle (NotebookSession) to the tree, the history and the dialogs.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    using NotebookStart = NotebookStartup::When;

    // `dialogs` answers the window's questions and takes its messages, `opener` opens
    // outside targets; nullptr means the desktop's own. Both must outlive the window.
    explicit MainForm(UserDialogs *dialogs = nullptr, DesktopOpener *opener = nullptr,
                      QWidget *parent = nullptr,
                      NotebookStart start = NotebookStart::InConstructor);
    ~MainForm() override;

    // The notebook is in the window and its first note shown.
    bool isNotebookShown() const { return m_startup->notebookShown(); }

    // Loads base + ".text" and base + ".tree" into the editor and the tree.
    void NotebookLoad(const QString &base);
    // Writes base + ".text" and base + ".tree"; false (after telling the user) when
    // they could not be written, in which case both files are as they were.
    bool NotebookSave(const QString &base);
    // Rebuilds the section list from the editor's text.
    void NoteList();

    // The session ends without the window being closed (a signal, the display lost, the
    // desktop logging out): saves as the close does, asking nothing; if the save fails,
    // the recovery copy keeps the changes. `final` false: the session may still go on.
    void endSession(bool final = true);
    RecoveryCopy *recoveryCopy() const;

    void mmiReloadClick();
    void mmiLoadBackUpClick();
    void mmiSaveClick();
    void mmiBackUpClick();
    void mmiFullScreenClick();
    void mmiWordWrapClick();
    void mmiFontClick();
    void sbMenuClick();

    // Where the menu buttons open the popup menu, in screen coordinates.
    QPoint popupPosition() const;
    bool isFullScreenMode() const;

    TitleBar *pnlTitle() const { return m_titleBar; }
    TreeColumn *pnlLCnt() const { return m_treeColumn; }
    TopicPanel *pnlTopic() const { return m_topicPanel; }
    ButtonColumn *pnlCntBttn() const { return m_leftButtons; }
    ButtonColumn *pnlTextBttn() const { return m_rightButtons; }
    QSplitter *spltLeft() const { return m_splitter; }
    FindPanel *pnlFind() const { return m_findPanel; }
    MainMenus *menus() const { return m_menus; }
    WindowFrame *frame() const { return m_frame; }
    QPlainTextEdit *memText() const;
    ContentTreeView *tvCntText() const;
    ContentModel &tvCntData();
    ContentTree *browser() const { return m_browser; }
    Navigator *navigator() const { return m_navigator; }
    ResultsController *results() const { return m_results; }
    LinkDispatcher *dispatcher() const { return m_dispatcher.get(); }
    EditingWiring *editing() const { return m_editing; }

    TMemoEdit &editorState() { return m_editor; }
    const HiddenCombo &cbTopicList() const { return m_cbTopicList; }
    LinkCommands *links() const { return m_links; }
    const TVersion &version() const { return m_version; }
    // The read-only prefix kept in front of the notebook text in the editor.
    const QString &readOnlyPrefix() const;
    int contentCount() const;
    // The editor's whole text, '\n' line breaks, hard spaces kept.
    const QString &editorText() const;

signals:
    void notebookShown();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildNavigation(DesktopOpener *opener);
    void connectCommands();
    void buildSession();
    void Initialize();
    void FormShow();
    void firstShown();
    void FormActivate();
    void pnlTopicResize();
    void windowStateToggled();
    void reAnchorView(int endOffset = 0);

    std::unique_ptr<UserDialogs> m_ownDialogs;
    UserDialogs *m_dialogs = nullptr;

    QWidget *m_body = nullptr;
    TitleBar *m_titleBar = nullptr;
    QWidget *m_main = nullptr;
    ButtonColumn *m_leftButtons = nullptr;
    ButtonColumn *m_rightButtons = nullptr;
    QSplitter *m_splitter = nullptr;
    TreeColumn *m_treeColumn = nullptr;
    TopicPanel *m_topicPanel = nullptr;
    FindPanel *m_findPanel = nullptr;
    MainMenus *m_menus = nullptr;
    WindowFrame *m_frame = nullptr;
    std::unique_ptr<TitleProgress> m_titleProgress;
    NotebookStartup *m_startup = nullptr;
    std::unique_ptr<LinkDispatcher> m_dispatcher;
    ContentTree *m_browser = nullptr;
    Navigator *m_navigator = nullptr;
    EditingWiring *m_editing = nullptr;
    ResultsController *m_results = nullptr;
    LinkCommands *m_links = nullptr;
    NotebookSession *m_session = nullptr;

    TMemoEdit m_editor;
    TVersion m_version;
    QString m_memTopic;
    HiddenCombo m_cbTopicList;
    int m_resizeMargin = 4;

};
