/*
 * Adds shortcuts as QActions and, as an event filter on the whole application, turns Ctrl+Tab into
 * a focus move out of multi-line fields. The actions trigger existing slots or menu actions, so a
 * key runs the same code as its command. The filter also watches the results panel to switch the
 * Escape key on and off. The constructor takes the menus, tree and panels from the form, so these
 * must exist before it runs.
 */
#include "app/desktopkeys.h"

#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/topicpanel.h"
#include "navigation/ui/resultspanel.h"
#include "tree/ui/contenttree.h"
#include "tree/ui/contenttreeview.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// The widget the focus goes to from `from` with Tab (forward) or Shift+Tab.
QWidget *nextFocus(QWidget *from, bool forward)
{
    // The focus chain is a ring, so coming back to the start means that no other widget can take
    // the focus.
    QWidget *candidate = from;
    for (;;) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return nullptr;
        // A widget with a focus proxy is passed over, because setFocus() on it would go to the
        // proxy instead.
        if (candidate->window() == from->window() && candidate->isVisibleTo(from->window())
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)
            && !candidate->focusProxy())
            return candidate;
    }
}

} // namespace

DesktopKeys::DesktopKeys(MainForm *form)
    : QObject(form)
{
    using E = MainMenus::Entry;
    MainMenus *menus = form->menus();

    connect(addKey(form, "keyProgramMenu", QKeySequence(Qt::Key_F10), Qt::WindowShortcut),
            &QAction::triggered, form, &MainForm::sbMenuClick);

    ContentTree *tree = form->browser();
    connect(addKey(form->tvCntText(), "keyDeleteItem", QKeySequence(Qt::Key_Delete),
                   Qt::WidgetShortcut),
            &QAction::triggered, tree, &ContentTree::sbDelItemClick);

    connect(addKey(form, "keyProtect", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                   Qt::WindowShortcut),
            &QAction::triggered, menus->action(E::Protect), &QAction::trigger);
    connect(addKey(form, "keyHardSpaceVisible",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), Qt::WindowShortcut),
            &QAction::triggered, menus->action(E::HardSpaceVisible), &QAction::trigger);

    ResultsPanel *results = form->pnlTopic()->pnlResults();
    m_results = results;
    m_closeResults = addKey(form->memText(), "keyCloseResults", QKeySequence(Qt::Key_Escape),
                            Qt::WidgetShortcut);
    connect(m_closeResults, &QAction::triggered, results, &ResultsPanel::close);
    // Escape stays free for the editor while there is no list to close.
    m_closeResults->setEnabled(false);
    results->installEventFilter(this);

    qApp->installEventFilter(this);
}

QAction *DesktopKeys::addKey(QWidget *owner, const char *name, const QKeySequence &key,
                             Qt::ShortcutContext context)
{
    // The parent settles the action's lifetime; addAction() below is what makes the shortcut work,
    // within the given context of that widget.
    auto *action = new QAction(owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(context);
    owner->addAction(action);
    return action;
}

bool DesktopKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_results) {
        // The panel's events arrive twice, through its own filter and the application's, so what
        // is done here must stay harmless to repeat.
        if (type == QEvent::Show || type == QEvent::Hide)
            m_closeResults->setEnabled(type == QEvent::Show);
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    // Ctrl+Tab and Shift+Ctrl+Tab leave a multi-line field, in any window of the program.
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !(key->modifiers() & Qt::ControlModifier)
        || (key->modifiers() & Qt::AltModifier))
        return false;
    // The application filter also sees a key press on its way through the window object; the cast
    // lets that one pass, and it is handled when it reaches the field.
    auto *field = qobject_cast<QPlainTextEdit *>(watched);
    if (!field)
        return false;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held, and both count as
    // backward.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (QWidget *next = nextFocus(field, forward))
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Taken even when there is nowhere to go, so that the field does not insert a tab.
    return true;
}
