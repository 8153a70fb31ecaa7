#include "editing/ui/newnotecommand.h"

#include "editing/ui/linkform.h"
#include "editing/ui/newnoteundo.h"
#include "editing/newnote.h"
#include "storage/ui/editortext.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/sectionlines.h"
#include "text/notebooktext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

NewNoteCommand::NewNoteCommand(TMemoEdit &state, int readOnlyLines, Hooks hooks,
                               QWidget *dialogParent)
    : QObject(dialogParent)
    , m_state(state)
    , m_readOnlyLines(readOnlyLines)
    , m_hooks(std::move(hooks))
    , m_form(new LinkForm(dialogParent))
{
    connect(m_form, &LinkForm::noIdentifierNorTitle, this,
            [this] { m_hooks.showMessage(EmptyMessage()); });
}

QString NewNoteCommand::EmptyMessage()
{
    return QStringLiteral(u"Nie je zadaný identifikátor ani názov");
}

QString NewNoteCommand::ExistsCaption()
{
    return QStringLiteral(u"Vložiť novú poznámku?");
}

QString NewNoteCommand::ExistsMessage(const QString &identifier)
{
    return QStringLiteral(u"Poznámka s identifikátorom ") + identifier
        + QStringLiteral(u" už existuje. Chceš vložiť ďalšiu?");
}

NewNoteCommand::Proposal NewNoteCommand::Propose(bool subNote)
{
    const TreeNode node = m_hooks.selectedNode();
    if (subNote && node.selected && !node.anchor.isEmpty())
        return {NewNote::ProposeSubIdentifier(node.anchor, node.childCount), true};
    m_state.TopicList->items = m_state.Notebook->sectionLines().lines();
    return {NewNote::ProposeIdentifier(m_state.TopicList->items), false};
}

void NewNoteCommand::NewItem(Qt::KeyboardModifiers modifiers)
{
    const int line = m_state.Memo->textCursor().blockNumber();
    m_form->setWindowTitle(QStringLiteral(u"Nová poznámka"));
    const Proposal proposal = Propose(modifiers & Qt::ShiftModifier);
    m_form->Prepare(proposal.identifier);
    if (m_form->exec() != QDialog::Accepted)
        return;
    AddNote(line, m_form->edtId()->text(), m_form->edtTitle()->text(),
            DocumentText(m_form->memTopic()->document()), proposal.asChild);
}

bool NewNoteCommand::AddNote(int line, QString identifier, QString title,
                             const QString &text, bool asChild)
{
    if (!NewNote::NormalizeIdTitle(identifier, title))
        m_hooks.showMessage(EmptyMessage());
    if (NewNote::ExistNote(m_state.TopicList->items, NewNote::Address(identifier))
        && m_hooks.ask(ExistsCaption(), ExistsMessage(identifier)) != Answer::Yes) {
        return false;
    }
    // The tree node and the places go with the note's text in its one undo step. The
    // item joins the text's first edit: an edit that changes no text would announce a
    // change without its stretch, and every kept copy of the text would read it whole.
    auto *undoItem = new NewNoteUndo(m_state.Memo, NewNoteUndo::PlaceOf(m_state.Memo));
    WriteNote(line, identifier, title, text, undoItem);
    if (!identifier.isEmpty())
        m_hooks.setTitle(false);
    const TreeChange node =
        m_hooks.addToContent(title, NewNote::NodeText(identifier, title), asChild);
    NewNoteUndo::Hooks undo;
    undo.takeNode = node.undo;
    undo.putNode = node.redo;
    undo.setTitle = [setTitle = m_hooks.setTitle] { setTitle(true); };
    undoItem->setHooks(std::move(undo));
    return true;
}

void NewNoteCommand::WriteNote(int line, const QString &identifier, const QString &title,
                               const QString &text, QAbstractUndoItem *undoItem)
{
    QPlainTextEdit *memo = m_state.Memo;
    QTextDocument *document = memo->document();
    QTextCursor cursor(document);
    NotebookDocument *notebook = m_state.Notebook;
    cursor.beginEditBlock();
    // Undone or redone, the step is followed as its two pieces, not as one change from
    // the note to the end of the text.
    if (notebook)
        notebook->beginPieces();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n\n"));
    if (undoItem)
        document->appendUndoItem(undoItem);
    cursor.endEditBlock();
    if (identifier.isEmpty()) {
        if (notebook)
            notebook->endPieces();
        memo->setTextCursor(cursor);
        return;
    }
    // The read-only prefix is not part of the notebook: a note never goes into it.
    const QTextBlock above = document->findBlockByNumber(std::max(line, m_readOnlyLines));
    const int start = above.isValid() ? above.position() : cursor.position();
    const QString address = NewNote::Address(identifier);
    // The note joins the lines at the end in one undo step, but is announced as a
    // change of its own: one change from the note to the end of a large notebook would
    // make every kept copy of the text read that whole stretch again.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.insertText(NewNote::HeaderLine(identifier, title) + u'\n' + NotebookText::RuleLine()
                      + u'\n' + text + u'\n');
    cursor.endEditBlock();
    if (notebook)
        notebook->endPieces();

    // The header just written is selected, not the first header whose address
    // begins with the same text.
    cursor.setPosition(start);
    cursor.setPosition(start + int(address.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    m_state.TopicList->items.append(address);
}
