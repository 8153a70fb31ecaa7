/*
 * Builds the main window and ties its parts together: panels, menus, navigation, session, frame
 * and editing. The constructor makes them in order of need, and hooks and lambdas reach parts made
 * later by reading the members only when they run. Loading, saving and closing are passed to
 * m_session, jumps between notes to m_navigator, and the moment of the first load to m_startup.
 * The session and the link commands share m_editor by address, and Initialize() fills it. Changes
 * of size, mode or activation end in reAnchorView(), which brings the caret back into view.
 */
#include "app/mainform.h"

#include "app/frame/framegeometry.h"
#include "app/frame/roundedstrip.h"
#include "app/frame/titlebar.h"
#include "app/frame/titleprogress.h"
#include "app/frame/windowframe.h"
#include "app/desktopkeys.h"
#include "app/editingwiring.h"
#include "app/mainmenus.h"
#include "app/sessionhooks.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/navigationsplitter.h"
#include "app/panels/panellook.h"
#include "app/panels/topicpanel.h"
#include "app/panels/treecolumn.h"
#include "app/uitexts.h"
#include "app/userdialogs.h"
#include "app/versionswiring.h"
#include "app/zoomcommands.h"
#include "editing/ui/findpanel.h"
#include "editing/ui/newnotecommand.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkcommands.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultscontroller.h"
#include "storage/defaultnotebook.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/notebooksession.h"
#include "tree/ui/contenttree.h"
#include "tree/ui/contenttreeview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int DesignedWidth = 800;
constexpr int DesignedHeight = 450;
constexpr int BodyLeft = 4;
constexpr int BodyTop = 4;
constexpr int BodyRight = 6;
constexpr int BodyBottom = 6;
constexpr int ButtonColumnWidth = 30;
// The right column has this width from the start, the left one only in full screen mode.
constexpr int NarrowButtonColumnWidth = 8;
constexpr int PopupOffsetX = 8;
constexpr int PopupOffsetY = 32;

const QColor Grey(128, 128, 128);
const QColor BottomShapeColour(195, 195, 195);

} // namespace

// The order of the steps matters: navigation needs the widgets of the layout, connectCommands()
// needs the menus and the navigation objects, and Initialize() needs the session and the startup
// object.
MainForm::MainForm(UserDialogs *dialogs, DesktopOpener *opener, QWidget *parent,
                   NotebookStart start)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_dialogs(dialogs)
{
    // Dialogs passed in stay the caller's and must outlive the form; only the ones made here are
    // owned.
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<DesktopDialogs>();
        m_dialogs = m_ownDialogs.get();
    }
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(UiText::ApplicationTitle());
    PanelLook::Fill(this, Grey);
    buildLayout();
    buildNavigation(opener);
    m_menus = new MainMenus(this);
    connectCommands();
    new ZoomCommands(this, m_menus, memText(), tvCntText());

    setMinimumWidth(FrameGeometry::MinWindowWidth);
    resize(DesignedWidth, DesignedHeight);
    // Centres the window in the area left free by the desktop's bars. With 1920 by 1040 free from
    // (0, 0) and a window of 800 by 450, (959, 519) less (399, 224) gives (560, 295).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The frame takes its resize zones from the body's left margin.
    m_resizeMargin = BodyLeft;
    m_frame = new WindowFrame(this, m_resizeMargin);
    m_frame->addMoveHandle(m_titleBar);
    m_frame->addMoveHandle(m_titleBar->lblApplTitle());
    // The tree's caption moves the window too, but is not a maximise handle, so a double click
    // there changes nothing.
    m_frame->addMoveHandle(m_treeColumn->pnlCntTitle());
    m_frame->addMoveHandle(m_treeColumn->lblCnt());
    m_frame->addMaximizeHandle(m_titleBar);
    m_frame->addMaximizeHandle(m_titleBar->lblApplTitle());
    connect(m_frame, &WindowFrame::maximizeToggled, this, &MainForm::windowStateToggled);
    m_frame->refresh();
    m_titleBar->setTitle(UiText::ApplicationTitle());
    // Made before the startup object and the session, since both are given its bare pointer.
    m_titleProgress = std::make_unique<TitleProgress>(this, m_titleBar);
    // The callbacks read m_session when they are called; it does not exist yet at this point.
    m_startup = new NotebookStartup(this, memText(), start, m_titleProgress.get(), {
        [this](LoadingInput *input) { m_session->start(input); }, [this] { firstShown(); },
        [this] { m_navigator->GoToSection(QStringLiteral("0"), false, false); }});
    connect(m_startup, &NotebookStartup::firstNoteShown, this, &MainForm::notebookShown);
    m_version = AppInfo::Version();
    buildSession();
    new VersionsWiring(
        {this, m_dialogs, m_menus, m_topicPanel, m_session, m_navigator, m_startup});
    Initialize();
    // Comes after the session, which supplies the read-only prefix. Here the prefix is counted in
    // lines, in Initialize() in characters: "a\nb\n" would be 2 lines and 4 characters.
    m_editing = new EditingWiring({this, m_dialogs, m_menus, m_navigator, m_browser, tvCntText(),
                                   &tvCntData(), &m_editor, m_topicPanel->memText(),
                                   m_leftButtons->sbNewItem(), m_rightButtons->sbNewItem(),
                                   int(readOnlyPrefix().count(u'\n')), m_links->textHandlers()});
    new DesktopKeys(this);
    m_topicPanel->memText()->setFocus();
}

// Defined here, where the types held by unique_ptr are complete, as deleting them requires.
MainForm::~MainForm() = default;

QPlainTextEdit *MainForm::memText() const
{
    return m_topicPanel->memText();
}

ContentTreeView *MainForm::tvCntText() const
{
    return m_treeColumn->tvCntText();
}

// Hands out the tree column's own model, so changes made through the reference show in the tree.
ContentModel &MainForm::tvCntData()
{
    return *m_treeColumn->tvCntData();
}

int MainForm::contentCount() const
{
    return m_browser->ContentCount;
}

void MainForm::buildNavigation(DesktopOpener *opener)
{
    NotebookDocument &notebook = *m_topicPanel->notebook();
    // Questions from the dispatcher go to the dialogs with this window bound in as their first
    // argument.
    m_dispatcher = std::make_unique<LinkDispatcher>(
        memText(), notebook, opener, std::bind_front(&UserDialogs::ask, m_dialogs, this));
    m_navigator = new Navigator(memText(), notebook, m_topicPanel->lblNoteTitle(),
                                m_dispatcher.get(), this);

    // Through these hooks the tree reaches the rest of the form without knowing it.
    ContentTree::Hooks hooks;
    hooks.linkRun = [this](const QString &l, bool code) { m_navigator->LinkRun(l, true, code); };
    hooks.showMessage = [this](const QString &message) { m_dialogs->message(this, message); };
    hooks.setModified = [this] { m_topicPanel->notebook()->setModified(); };
    // m_editing is made at the end of the constructor, so this hook must not run before then.
    hooks.newSubNote = [this](Qt::KeyboardModifiers keys) { m_editing->newNote()->NewItem(keys); };
    hooks.currentSectionText = [this] { return m_cbTopicList.text; };
    hooks.setCurrentLink = [this](const TLink &link) { m_dispatcher->CurrentLink() = link; };
    m_browser = new ContentTree(&tvCntData(), tvCntText(), memText(), hooks, this);

    // Made last here because it takes the navigator, the dispatcher and the tree built above.
    m_links = new LinkCommands({memText(), &notebook, m_topicPanel->sbHistPrior(),
                                m_topicPanel->sbHistNext(), m_topicPanel->lblNoteTitle(),
                                this, m_navigator,
                                m_dispatcher.get(), &tvCntData(), m_browser, &m_editor},
                               this);
}

void MainForm::buildSession()
{
    NotebookSession::Hooks hooks;
    SessionHooks::Bind(hooks, m_dialogs, this, m_navigator);
    hooks.treeNodes = [this] { return tvCntData().nodes(); };
    hooks.loadNodes = [this](const QList<TreeFile::Node> &nodes) { m_browser->loadNodes(nodes); };
    // The count is kept apart from the model, so it has to be set again after a tree is loaded.
    hooks.treeLoaded = [this] { m_browser->ContentCount = tvCntData().nodeCount(); };
    hooks.notebookLoaded = [this] {
        // The history belongs to the text that was there before, so a newly loaded notebook starts
        // with none.
        m_links->history()->clear();
        m_results->ReadLinksAhead();
    };
    hooks.showFirstNote = [this] { FormShow(); };
    hooks.becameReadOnly = [this] {
        // Both have their own flag; setting one alone would leave either the text side or the tree
        // side editable.
        m_navigator->NotebookReadOnly = m_browser->NotebookReadOnly = true;
        m_titleBar->setTitle(UiText::ReadOnlyTitle());
        setWindowTitle(UiText::ReadOnlyTitle());
    };
    // Binds the bare pointer, so m_titleProgress must not be replaced while the session lives.
    hooks.progress = std::bind_front(&TitleProgress::show, m_titleProgress.get());
    m_session = new NotebookSession(&m_editor, memText(), &tvCntData(), std::move(hooks), this);
}

void MainForm::buildLayout()
{
    auto *windowLayout = new QVBoxLayout(this);
    // The margins leave strips of the form itself uncovered, where the frame's event filter sees
    // the mouse for resizing.
    windowLayout->setContentsMargins(BodyLeft, BodyTop, BodyRight, BodyBottom);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("pnlBody"));
    // The body keeps the plain cursor; the resize cursors belong to the margins.
    m_body->setCursor(Qt::ArrowCursor);
    windowLayout->addWidget(m_body);

    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    m_titleBar = new TitleBar(m_body);
    const QPixmap icon = QPixmap::fromImage(QImage::fromData(DefaultNotebook::icon()));
    m_titleBar->setIcon(icon);
    bodyLayout->addWidget(m_titleBar);

    auto *topShape = new RoundedStrip(PanelLook::Silver, m_body);
    topShape->setObjectName(QStringLiteral("pnlTopShape"));
    bodyLayout->addWidget(topShape);

    m_main = new QWidget(m_body);
    m_main->setObjectName(QStringLiteral("pnlMain"));
    PanelLook::Fill(m_main, Qt::black);
    auto *mainLayout = new QHBoxLayout(m_main);
    mainLayout->setContentsMargins(2, 0, 2, 0);
    mainLayout->setSpacing(0);
    m_leftButtons = new ButtonColumn(QString(), m_main);
    m_leftButtons->setObjectName(QStringLiteral("pnlCntBttn"));
    mainLayout->addWidget(m_leftButtons);

    m_treeColumn = new TreeColumn;
    m_topicPanel = new TopicPanel;
    m_splitter = new NavigationSplitter(m_treeColumn, m_topicPanel, m_main);
    // The stretch of 1 gives all spare width to the splitter; the button columns keep theirs.
    mainLayout->addWidget(m_splitter, 1);

    m_rightButtons = new ButtonColumn(QStringLiteral("1"), m_main);
    m_rightButtons->setObjectName(QStringLiteral("pnlTextBttn"));
    mainLayout->addWidget(m_rightButtons);
    bodyLayout->addWidget(m_main, 1);

    auto *bottomShape = new RoundedStrip(BottomShapeColour, m_body);
    bottomShape->setObjectName(QStringLiteral("pnlBottomShape"));
    bodyLayout->addWidget(bottomShape);

    // Needs the topic panel's editor and notebook, so it comes after them. It starts in the title
    // bar and changes place with full screen mode.
    m_findPanel = new FindPanel(memText(), *m_topicPanel->notebook(), m_titleBar);
    m_titleBar->placeFindPanel(m_findPanel);

    connect(m_topicPanel, &TopicPanel::resized, this, &MainForm::pnlTopicResize);
}

void MainForm::connectCommands()
{
    using E = MainMenus::Entry;
    const auto a = [this](E entry) { return m_menus->action(entry); };
    // Connects a menu entry to a slot of whichever object handles it.
    const auto on = [&a, this](E entry, auto *receiver, auto slot) {
        connect(a(entry), &QAction::triggered, receiver, slot);
    };
    on(E::Reload, this, &MainForm::mmiReloadClick);
    on(E::LoadBackUp, this, &MainForm::mmiLoadBackUpClick);
    on(E::Save, this, &MainForm::mmiSaveClick);
    on(E::BackUp, this, &MainForm::mmiBackUpClick);
    on(E::FullScreen, this, &MainForm::mmiFullScreenClick);
    on(E::WordWrap, this, &MainForm::mmiWordWrapClick);
    on(E::Font, this, &MainForm::mmiFontClick);
    on(E::Find, m_findPanel, &FindPanel::find);
    on(E::FindNext, m_findPanel, &FindPanel::findNext);

    // The actions are passed by position, so their order here has to match what connectMenu()
    // takes.
    m_links->connectMenu({a(E::RunLink), a(E::Protect), a(E::RenameItem), a(E::HistPrior),
                          a(E::HistNext), a(E::Content), a(E::Notes), a(E::NotesNext),
                          a(E::HowDoneIt), a(E::HowDoneItNext), a(E::ShowHelp),
                          a(E::ShowHelpNext), a(E::About)});
    // Needs the navigator, which buildNavigation() has made by now.
    m_results = new ResultsController(memText(), *m_topicPanel->notebook(), m_navigator,
                                      &tvCntData(), tvCntText(), m_topicPanel->pnlResults(),
                                      this);
    m_results->connectCommands(a(E::FindEverywhere), a(E::LinksHere), a(E::CheckLinks),
                               a(E::QuickJump));
    connect(m_leftButtons->sbDelItem(), &QToolButton::clicked, m_browser,
            &ContentTree::sbDelItemClick);
    connect(m_leftButtons->sbExpand(), &QToolButton::clicked, m_browser,
            &ContentTree::sbExpandClick);
    connect(m_leftButtons->sbCollapse(), &QToolButton::clicked, m_browser,
            &ContentTree::sbCollapseClick);

    connect(m_leftButtons->sbMenu(), &QToolButton::clicked, this, &MainForm::sbMenuClick);
    connect(m_rightButtons->sbMenu(), &QToolButton::clicked, this, &MainForm::sbMenuClick);
    // Goes through close(), so the button saves in closeEvent() like any other way of closing.
    connect(m_titleBar->sbExit(), &QToolButton::clicked, this, &QWidget::close);
    // A lambda, because m_frame is still null when this connection is made; it is read at the
    // click.
    connect(m_titleBar->sbMaximize(), &QToolButton::clicked, this,
            [this] { m_frame->toggleMaximized(); });
}

void MainForm::Initialize()
{
    // The session and the link commands already hold the address of m_editor, so what is filled in
    // here reaches them as well.
    m_editor.Memo = memText();
    m_editor.Notebook = m_topicPanel->notebook();
    m_editor.TopicMemo = &m_memTopic;
    m_memTopic.clear();
    m_editor.TopicList = &m_cbTopicList;
    // Ends in a separator, so a file name can follow directly: "/opt/notes" becomes "/opt/notes/".
    m_editor.Directory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath())
                         + QDir::separator();
    m_editor.FileName.clear();
    m_editor.Encoding = QStringLiteral("UTF-8");

    m_navigator->ProtectOn = true;
    m_navigator->HardSpaceVisible = false;
    m_rightButtons->setFixedWidth(NarrowButtonColumnWidth);
    m_browser->ContentCount = 0;

    m_navigator->ReadOnlyPrefixLength = int(readOnlyPrefix().size());
    // Told only now, when the editor state and the prefix length are in place.
    m_startup->windowBuilt();

    m_treeColumn->lblCnt()->setText(UiText::TreeCaption());
    m_topicPanel->lblNoteTitle()->setToolTip(UiText::HintNoteTitle());
}

void MainForm::NotebookLoad(const QString &base)
{
    m_session->load(base);
}

const QString &MainForm::editorText() const
{
    return m_session->editorText();
}

const QString &MainForm::readOnlyPrefix() const
{
    return m_session->readOnlyPrefix();
}

RecoveryCopy *MainForm::recoveryCopy() const
{
    return m_session->recoveryCopy();
}

void MainForm::NoteList()
{
    m_session->rebuildSectionList();
}

// Passes on the session's result; the two menu commands below ignore it and differ only in the
// base name.
bool MainForm::NotebookSave(const QString &base)
{
    return m_session->save(base);
}

void MainForm::mmiReloadClick()
{
    m_session->askReload();
}

void MainForm::mmiLoadBackUpClick()
{
    m_session->askLoadBackUp();
}

void MainForm::mmiSaveClick()
{
    NotebookSave(NotebookSession::NotebookBase);
}

void MainForm::mmiBackUpClick()
{
    NotebookSave(NotebookSession::BackUpBase);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // Closing saves without asking (a read-only window keeps its changes in a copy); only
    // a failed save asks whether to stay.
    const QString error = m_session->saveOnClose();
    // An empty text means the save went well, and the window closes without a question.
    if (!error.isEmpty()) {
        if (!m_dialogs->closeWithoutSaving(this, error)) {
            // Ignoring the event keeps the window open, with the unsaved text still in the editor.
            event->ignore();
            return;
        }
        // What could not be saved stays in the recovery copy.
        m_session->keepUnsaved();
    }
    event->accept();
}

// A `final` of false is for a logout that may still be cancelled, after which the user goes on
// working.
void MainForm::endSession(bool final)
{
    m_session->endSession(final);
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at every show, also after a hide; the form keeps no mark of its own for the first one.
    m_startup->windowShown();
}

void MainForm::firstShown()
{
    m_session->noteShown();
    // The tree file cannot say which nodes are open; the built-in tree opens its main
    // branches when it is first shown.
    if (m_session->treeFromDefaults()) {
        for (const int node : DefaultNotebook::expandedNodes())
            tvCntText()->expand(tvCntData().indexAt(node));
    }
    // Follows the expanding, so the first node is selected in a tree that already has its opening
    // shape.
    FormShow();
}

// Puts the tree on its first node and the text on section 0, so both sides agree. It serves the
// first show and the session's showFirstNote hook.
void MainForm::FormShow()
{
    tvCntText()->setCurrentIndex(tvCntData().indexAt(0));
    m_navigator->GoToSection(QStringLiteral("0"), false);
}

void MainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event comes on losing activation as well as on gaining it; only gaining it counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void MainForm::FormActivate()
{
    reAnchorView();
    m_session->activated();
}

// Scrolls to the end of the text, or `endOffset` characters before it, and then back to the caret.
// Scrolling goes only as far as needed, so a caret far above the end lands near the top edge of
// the view, while one close to the end leaves the view there.
void MainForm::reAnchorView(int endOffset)
{
    QPlainTextEdit *editor = memText();
    // The copy holds the selection too, which the jump to the end drops and the second
    // setTextCursor() brings back.
    const QTextCursor saved = editor->textCursor();
    QTextCursor cursor = saved;
    cursor.movePosition(QTextCursor::End);
    // In a text of 500 characters an offset of 20 gives 480. An offset beyond the length stops at
    // 0, as a negative position would be refused.
    cursor.setPosition(std::max(0, cursor.position() - endOffset));
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->setTextCursor(saved);
    editor->ensureCursorVisible();
}

void MainForm::sbMenuClick()
{
    m_menus->popup()->popup(popupPosition());
}

// Both menu buttons open the menu at this one place. With the window at (100, 50), the tree 32
// from the left of m_main and m_main 40 down in the body, it is (140, 122).
QPoint MainForm::popupPosition() const
{
    const QPoint treeInMain = m_treeColumn->mapTo(m_main, QPoint(0, 0));
    const QPoint mainInBody = m_main->mapTo(m_body, QPoint(0, 0));
    return geometry().topLeft() + QPoint(treeInMain.x() + PopupOffsetX,
                                         mainInBody.y() + PopupOffsetY);
}

// A new width wraps the lines anew and can push the caret out of view.
void MainForm::windowStateToggled()
{
    reAnchorView();
    m_navigator->SetTitle(Navigator::Move::ByCommand);
}

// The check mark is the record of the mode, not the window state: full screen set from outside
// does not count.
bool MainForm::isFullScreenMode() const
{
    return m_menus->action(MainMenus::Entry::PopupFullScreen)->isChecked();
}

void MainForm::mmiFullScreenClick()
{
    QAction *mark = m_menus->action(MainMenus::Entry::PopupFullScreen);
    const QTextCursor cursor = memText()->textCursor();
    // Never negative, whichever way the text was selected, because the end is at or after the
    // start.
    const int selectionLength = cursor.selectionEnd() - cursor.selectionStart();
    const bool turnOn = !mark->isChecked();
    mark->setChecked(turnOn);

    // Holds back painting so that the steps between the two layouts do not flicker. It has to be
    // switched on again on the way out, or the window stays frozen.
    setUpdatesEnabled(false);
    if (turnOn) {
        if (!isFullScreen())
            showFullScreen();
        m_titleBar->hide();
        m_treeColumn->hide();
        m_leftButtons->setFixedWidth(NarrowButtonColumnWidth);
        // The title bar is hidden now, and the find panel would vanish with it if it stayed there.
        m_topicPanel->placeFindPanel(m_findPanel);
    } else {
        // A window that was maximised before full screen also comes back at its normal size.
        if (isFullScreen() || isMaximized())
            showNormal();
        m_titleBar->show();
        m_treeColumn->show();
        m_leftButtons->setFixedWidth(ButtonColumnWidth);
        m_titleBar->placeFindPanel(m_findPanel);
    }
    setUpdatesEnabled(true);
    // The shape is cut again once the new state and layout are set.
    m_frame->refresh();
    // On entering, the selection's length is the offset from the end; on leaving, the view goes by
    // the very end.
    reAnchorView(turnOn ? selectionLength : 0);
    m_navigator->SetTitle(Navigator::Move::ByCommand);
}

void MainForm::mmiWordWrapClick()
{
    QPlainTextEdit *editor = memText();
    // The editor's present mode decides, and the check mark is then set to follow it.
    const bool wrap = editor->lineWrapMode() == QPlainTextEdit::NoWrap;
    editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_menus->action(MainMenus::Entry::PopupWordWrap)->setChecked(wrap);
    m_navigator->SetTitle(Navigator::Move::ByCommand);
    m_links->history()->lblNoteTitleClick();
}

void MainForm::mmiFontClick()
{
    // With no font chosen the result is empty and the present font stays.
    if (const std::optional<QFont> font = m_dialogs->chooseFont(this, memText()->font()))
        memText()->setFont(*font);
}

void MainForm::pnlTopicResize()
{
    // The splitter narrows the navigation panel itself, once its layout is done.
    reAnchorView();
}
