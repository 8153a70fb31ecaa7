#include "app/editingwiring.h"

#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/topicpanel.h"
#include "app/userdialogs.h"
#include "editing/ui/textcommands.h"
#include "editing/ui/newnotecommand.h"
#include "navigation/ui/navigator.h"
#include "text/notebooktext.h"
#include "tree/ui/contenttree.h"
#include "tree/ui/contenttreeview.h"
#include "tree/link.h"

#include <QAction>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace {

// Adds a new note's tree node under or before `selected`, and tells how to take it out
// and put it back with the selection as it was before and after.
NewNoteCommand::TreeChange addNoteNode(ContentTree *tree, const QModelIndex &selected,
                                       const QString &caption, const QString &nodeText,
                                       bool asChild)
{
    const QPersistentModelIndex destination = selected;
    const auto added = std::make_shared<QPersistentModelIndex>(tree->AddToContent(
        caption, nodeText,
        asChild ? ContentModel::AttachMode::AddChild : ContentModel::AttachMode::Insert));
    const auto place = std::make_shared<ContentTree::NodePlace>();
    const QPointer<ContentTree> guard = tree;
    NewNoteCommand::TreeChange change;
    change.undo = [guard, added, place, destination] {
        if (!guard)
            return;
        *place = guard->TakeNode(*added);
        guard->SelectNode(destination);
    };
    change.redo = [guard, added, place, destination, asChild] {
        if (!guard)
            return;
        *added = guard->PutNode(*place);
        guard->SelectNode(asChild ? destination : *added);
    };
    return change;
}

} // namespace

EditingWiring::EditingWiring(MainForm *form, UserDialogs *dialogs)
    : QObject(form)
{
    Navigator *navigator = form->navigator();
    const auto setTitle = [navigator](bool movedByCommand) {
        navigator->MovedByCommand = movedByCommand;
        navigator->SetTitle();
    };

    NewNoteCommand::Hooks note;
    note.selectedNode = [form] {
        NewNoteCommand::TreeNode node;
        const QModelIndex selected = form->tvCntText()->currentIndex();
        if (selected.isValid()) {
            node.selected = true;
            node.anchor = LinkCodec::ParseLink(form->tvCntData().nodeText(selected)).Anchor;
            node.childCount = form->tvCntData().rowCount(selected);
        }
        return node;
    };
    note.addToContent = [form](const QString &caption, const QString &nodeText, bool asChild) {
        return addNoteNode(form->browser(), form->tvCntText()->currentIndex(), caption,
                           nodeText, asChild);
    };
    note.setTitle = setTitle;
    note.showMessage = [form, dialogs](const QString &text) { dialogs->message(form, text); };
    note.ask = [form](const QString &caption, const QString &message) {
        return form->Ask(caption, message);
    };
    const int readOnlyLines = int(form->readOnlyPrefix().count(u'\n'));
    m_newNote = new NewNoteCommand(form->editorState(), readOnlyLines, note, form);

    TextCommands::Hooks text;
    text.setTitle = setTitle;
    m_textCommands = new TextCommands(form->editorState(), text, this);

    connectMenus(form);
    connectClipboard(form);
    // The new-item buttons act on the release of any mouse button, with the modifiers
    // held then.
    form->pnlCntBttn()->sbNewItem()->installEventFilter(this);
    form->pnlTextBttn()->sbNewItem()->installEventFilter(this);
}

void EditingWiring::connectMenus(MainForm *form)
{
    MainMenus *menus = form->menus();
    const auto on = [menus, this](const char *name, auto &&command) {
        connect(menus->action(QLatin1String(name)), &QAction::triggered, this, command);
    };
    on("mmiNewItem", [this] { m_newNote->NewItem(Qt::NoModifier); });
    on("mmiNewSubItem", [this] { m_newNote->NewItem(Qt::ShiftModifier); });
    on("mmiUnderline", [this] { m_textCommands->Underline(); });
    on("mmiDateTime", [this] { m_textCommands->DateTime(); });
    on("mmiHardSpace", [this] { m_textCommands->HardSpace(); });
    on("mmiHardSpaceVisible", [this] { m_textCommands->ToggleHardSpaceVisible(); });

    // The "InsertChar" entries: Ctrl+Alt+A to Z and Ctrl+Alt+keypad 1 to 3.
    for (char c = 'A'; c <= 'Z'; ++c) {
        connect(menus->action(QStringLiteral("MenuItemChar") + QLatin1Char(c)),
                &QAction::triggered, this,
                [this, c] { m_textCommands->InsertSuperscript(Qt::Key_A + (c - 'A'), false); });
    }
    for (char c = '1'; c <= '3'; ++c) {
        connect(menus->action(QStringLiteral("MenuItemDigit") + QLatin1Char(c)),
                &QAction::triggered, this,
                [this, c] { m_textCommands->InsertSuperscript(Qt::Key_1 + (c - '1'), true); });
    }

    QAction *shown = menus->action(QStringLiteral("pmiHardSpaceVisible"));
    shown->setCheckable(true);
    connect(m_textCommands, &TextCommands::hardSpaceVisibleChanged, shown,
            &QAction::setChecked);
}

void EditingWiring::connectClipboard(MainForm *form)
{
    // What leaves the editor is the text as the file holds it, and what comes in is put in
    // the editor's form, so the clipboard carries the notebook's characters exactly.
    TMemoEdit &state = form->editorState();
    Navigator *navigator = form->navigator();
    form->pnlTopic()->memText()->setConversions(
        [&state, navigator](QString text) {
            if (navigator->HardSpaceVisible)
                text.replace(NotebookText::VisibleHardSpace, NotebookText::Nbsp);
            return state.EditorStandIns.fromEditor(text);
        },
        [&state](QString text) {
            state.EditorStandIns.toEditor(text);
            return text;
        });
}

bool EditingWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *button = static_cast<QToolButton *>(watched);
        const auto *release = static_cast<QMouseEvent *>(event);
        if (button->rect().contains(release->position().toPoint())) {
            const Qt::KeyboardModifiers modifiers = release->modifiers();
            // After the button has taken its release: the dialog is modal.
            QMetaObject::invokeMethod(
                this, [this, modifiers] { m_newNote->NewItem(modifiers); },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
