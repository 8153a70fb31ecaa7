#include "app/editingwiring.h"

#include "app/mainmenus.h"
#include "app/spellingwiring.h"
#include "app/userdialogs.h"
#include "editing/ui/newnotecommand.h"
#include "editing/ui/notebookeditor.h"
#include "editing/ui/textcommands.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/texthandlers.h"
#include "spelling/ui/spellchecker.h"
#include "storage/ui/memoedit.h"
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

EditingWiring::EditingWiring(const Parts &parts)
    : QObject(parts.window)
{
    Navigator *navigator = parts.navigator;
    const auto setTitle = [navigator](bool movedByCommand) {
        navigator->SetTitle(movedByCommand ? Navigator::Move::ByCommand
                                           : Navigator::Move::ByUser);
    };

    NewNoteCommand::Hooks note;
    ContentTreeView *view = parts.tvCntText;
    const ContentModel *model = parts.tvCntData;
    note.selectedNode = [view, model] {
        NewNoteCommand::TreeNode node;
        const QModelIndex selected = view->currentIndex();
        if (selected.isValid()) {
            node.selected = true;
            node.anchor = LinkCodec::ParseLink(model->nodeText(selected)).Anchor;
            node.childCount = model->rowCount(selected);
        }
        return node;
    };
    note.addToContent = [view, tree = parts.browser](const QString &caption,
                                                     const QString &nodeText, bool asChild) {
        return addNoteNode(tree, view->currentIndex(), caption, nodeText, asChild);
    };
    note.setTitle = setTitle;
    QWidget *window = parts.window;
    UserDialogs *dialogs = parts.dialogs;
    note.showMessage = [window, dialogs](const QString &text) { dialogs->message(window, text); };
    note.ask = [window, dialogs](const QString &caption, const QString &message) {
        return dialogs->ask(window, caption, message);
    };
    m_newNote = new NewNoteCommand(*parts.editor, parts.readOnlyLines, note, window);

    TextCommands::Hooks text;
    text.setTitle = setTitle;
    m_textCommands = new TextCommands(*parts.editor, text, this);
    connect(m_textCommands, &TextCommands::hardSpaceVisibleChanged, parts.memText,
            &NotebookEditor::setHardSpacesMarked);

    // The editor's inputs, in the order each event is offered to them before the editor's
    // own handling (the first that takes one ends its way):
    //  1. the text commands: Ctrl+Enter continues a list on the press (or beeps in a
    //     read-only section) and is taken; a typing key let go in a read-only section beeps,
    //     Alt let go there is taken; the focus coming in sets the section title;
    //  2. the text handlers: a press, a left double click and a Ctrl+left release queue
    //     their work to run after the editor has moved the caret; the double click is
    //     taken (the word it selects is the link recognizer's);
    //  3. the navigator: Backspace into the read-only prefix and a drag or drop onto it
    //     are refused (ignored and taken); the other presses and releases tell a user's
    //     move from a command's and set the section title on the release;
    //  4. the spell checker: notes letter keys and takes none.
    // The window's keypad shortcuts watch the whole application and come before all of
    // these (KeypadShortcuts).
    m_spelling = new SpellingWiring({window, dialogs, parts.menus, navigator, parts.memText,
                                     parts.editor->Notebook});
    parts.memText->setInputs({m_textCommands, parts.textHandlers, navigator,
                              m_spelling->checker()});

    connectMenus(parts.menus);
    connectClipboard(parts);
    // The new-item buttons act on the release of any mouse button, with the modifiers
    // held then.
    parts.treeNewItem->installEventFilter(this);
    parts.textNewItem->installEventFilter(this);
}

void EditingWiring::connectMenus(MainMenus *menus)
{
    using Entry = MainMenus::Entry;
    const auto on = [menus, this](Entry entry, auto &&command) {
        connect(menus->action(entry), &QAction::triggered, this, command);
    };
    on(Entry::NewItem, [this] { m_newNote->NewItem(Qt::NoModifier); });
    on(Entry::NewSubItem, [this] { m_newNote->NewItem(Qt::ShiftModifier); });
    on(Entry::Underline, [this] { m_textCommands->Underline(); });
    on(Entry::DateTime, [this] { m_textCommands->DateTime(); });
    on(Entry::HardSpace, [this] { m_textCommands->HardSpace(); });
    on(Entry::HardSpaceVisible, [this] { m_textCommands->ToggleHardSpaceVisible(); });

    // The "InsertChar" entries: Ctrl+Alt+A to Z and Ctrl+Alt+keypad 1 to 3.
    for (int i = 0; i < 26; ++i) {
        connect(menus->superscriptLetter(i), &QAction::triggered, this,
                [this, i] { m_textCommands->InsertSuperscript(Qt::Key_A + i, false); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(menus->superscriptDigit(i), &QAction::triggered, this,
                [this, i] { m_textCommands->InsertSuperscript(Qt::Key_1 + i, true); });
    }

    QAction *shown = menus->action(Entry::PopupHardSpaceVisible);
    shown->setCheckable(true);
    connect(m_textCommands, &TextCommands::hardSpaceVisibleChanged, shown,
            &QAction::setChecked);
}

void EditingWiring::connectClipboard(const Parts &parts)
{
    // What leaves the editor is the text as the file holds it, and what comes in is put in
    // the editor's form, so the clipboard carries the notebook's characters exactly.
    TMemoEdit &state = *parts.editor;
    Navigator *navigator = parts.navigator;
    parts.memText->setConversions(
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
