/*
 * Changes text size by rewriting the point size in a widget's own font, with the steps and
 * defaults taken from FrameGeometry. Menu entries and the extra key actions pick their target by
 * focus, while wheel events pick it by the viewport they arrive at. Both paths end in the same
 * three zoom methods, which read the current size back from the widget, so no zoom level is stored
 * here.
 */
#include "app/zoomcommands.h"

#include "app/frame/framegeometry.h"
#include "app/mainmenus.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QWheelEvent>
#include <QWidget>

ZoomCommands::ZoomCommands(QWidget *window, MainMenus *menus, QAbstractScrollArea *editor,
                           QAbstractScrollArea *tree)
    : QObject(window)
    , m_editor(editor)
    , m_tree(tree)
{
    using E = MainMenus::Entry;
    connect(menus->action(E::ZoomIn), &QAction::triggered, this, [this] { zoomIn(focused()); });
    connect(menus->action(E::ZoomOut), &QAction::triggered, this,
            [this] { zoomOut(focused()); });
    connect(menus->action(E::ZoomDefault), &QAction::triggered, this,
            [this] { zoomDefault(focused()); });
    addKeys(window, menus);
    // Wheel events go to the viewport of a scroll area.
    m_editor->viewport()->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
}

void ZoomCommands::addKeys(QWidget *window, MainMenus *menus)
{
    using E = MainMenus::Entry;
    // The main keyboard's keys beside the keypad ones of the menu entries. Ctrl+= is the
    // plus key of layouts that need Shift for "+"; Ctrl+é is Ctrl+0 on a Slovak keyboard,
    // whose digits need Shift.
    const struct
    {
        E entry;
        QList<QKeySequence> keys;
    } extraKeys[] = {
        {E::ZoomIn,
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {E::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {E::ZoomDefault,
         {QKeySequence(Qt::CTRL | Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_Eacute)}},
    };
    // Each extra action triggers the menu's action instead of zooming itself, so the handlers
    // connected in the constructor serve both.
    for (const auto &[entry, keys] : extraKeys) {
        auto *key = new QAction(window);
        key->setObjectName(menus->action(entry)->objectName() + QStringLiteral("Keys"));
        key->setShortcuts(keys);
        connect(key, &QAction::triggered, menus->action(entry), &QAction::trigger);
        // A shortcut works only once its action is added to a widget; being the window's child is
        // not enough.
        window->addAction(key);
    }
}

// Falls back to the editor whenever the tree lacks the focus, even if some third widget has it.
QWidget *ZoomCommands::focused() const
{
    return m_tree->hasFocus() ? m_tree : m_editor;
}

void ZoomCommands::zoomIn(QWidget *target)
{
    QFont font = target->font();
    font.setPointSize(FrameGeometry::ZoomIn(font.pointSize()));
    target->setFont(font);
}

void ZoomCommands::zoomOut(QWidget *target)
{
    QFont font = target->font();
    font.setPointSize(FrameGeometry::ZoomOut(font.pointSize()));
    target->setFont(font);
}

void ZoomCommands::zoomDefault(QWidget *target)
{
    QFont font = target->font();
    font.setPointSize(target == m_tree ? FrameGeometry::DefaultTreePoints
                                       : FrameGeometry::DefaultEditorPoints);
    target->setFont(font);
}

bool ZoomCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    QWidget *target = watched == m_tree->viewport() ? m_tree : m_editor;
    // One point per notch of the wheel (120 eighths of a degree).
    constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
    // Turns add up across events and both widgets: three of 50 make 150, which zooms in once and
    // leaves 30. Turning back first uses up the rest.
    m_wheelRest += wheel->angleDelta().y();
    for (; m_wheelRest >= Notch; m_wheelRest -= Notch)
        zoomIn(target);
    for (; m_wheelRest <= -Notch; m_wheelRest += Notch)
        zoomOut(target);
    // Consumed even below a full notch, or the text would scroll while Ctrl is held.
    return true;
}
