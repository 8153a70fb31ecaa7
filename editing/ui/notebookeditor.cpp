/*
 * A plain-text editor that lets other objects step in before its own behaviour. Input events are
 * offered to the registered inputs in list order, and the first to return true ends the matter;
 * otherwise the base class handles the event. Hard-space marks and a decoration are painted over
 * the finished text. Text leaving by copy or drag passes through one conversion and text coming in
 * through the other, so the document and the clipboard can hold different forms. Inputs and the
 * decoration are not owned here.
 */
#include "editing/ui/notebookeditor.h"

#include "editing/ui/editordecoration.h"
#include "editing/ui/editorinput.h"
#include "storage/ui/pieceslayout.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

// Written beside the plain text on copying and preferred on pasting, where its line breaks are
// taken as they are.
const QString NotebookEditor::TextMimeType =
    QStringLiteral("application/x-tarn-notepad-text");

namespace {

// Line breaks of other programs' text ("\r\n", "\r") as the editor writes them.
QString withLineFeeds(QString text)
{
    // The pair has to go first: replacing single "\r" first would turn "a\r\nb" into "a\n\nb",
    // with an extra empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

NotebookEditor::NotebookEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The editor's own document, its layout one that lays out only the pieces of an undo
    // step edited in several places; given again, the editor takes the new layout as its
    // view's.
    QTextDocument *own = document();
    own->setDocumentLayout(new PiecesLayout(own));
    setDocument(own);
}

void NotebookEditor::setConversions(Conversion toStored, Conversion toEditor)
{
    // Either function may be empty; the text then passes unchanged.
    m_toStored = std::move(toStored);
    m_toEditor = std::move(toEditor);
}

void NotebookEditor::setInputs(const QList<EditorInput *> &inputs)
{
    m_inputs = inputs;
    // An input that is also a QObject leaves the list when it is destroyed; the lambda only
    // compares the pointer. Any other input must stay alive until another call here replaces the
    // list.
    for (EditorInput *input : inputs) {
        if (auto *object = dynamic_cast<QObject *>(input)) {
            connect(object, &QObject::destroyed, this,
                    [this, input] { m_inputs.removeAll(input); });
        }
    }
}

template<typename Event>
bool NotebookEditor::offer(bool (EditorInput::*handler)(Event *), Event *event)
{
    // A copy: an input may be destroyed by what it does.
    const QList<EditorInput *> inputs = m_inputs;
    for (EditorInput *input : inputs) {
        // The copy may hold an input that is already gone: if the first one's handler destroys the
        // second and returns false, the second is missing from m_inputs and is skipped.
        if (m_inputs.contains(input) && (input->*handler)(event))
            return true;
    }
    return false;
}

// Keys are caught here, before the base class turns them into its own key handling. Drag moves and
// drops sent to the editor itself come this way, while those on its viewport arrive in
// dragMoveEvent and dropEvent.
bool NotebookEditor::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (offer(&EditorInput::keyPress, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        if (offer(&EditorInput::keyRelease, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::DragMove:
        if (offer(&EditorInput::dragMove, static_cast<QDragMoveEvent *>(event)))
            return true;
        break;
    case QEvent::Drop:
        if (offer(&EditorInput::drop, static_cast<QDropEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QPlainTextEdit::event(event);
}

// As in the mouse, drag and drop handlers below, an input that takes the event also replaces the
// base class's work, here its caret handling on gaining the focus.
void NotebookEditor::focusInEvent(QFocusEvent *event)
{
    if (!offer(&EditorInput::focusIn, event))
        QPlainTextEdit::focusInEvent(event);
}

void NotebookEditor::mousePressEvent(QMouseEvent *event)
{
    if (!offer(&EditorInput::mousePress, event))
        QPlainTextEdit::mousePressEvent(event);
}

void NotebookEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!offer(&EditorInput::mouseDoubleClick, event))
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

void NotebookEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (!offer(&EditorInput::mouseRelease, event))
        QPlainTextEdit::mouseReleaseEvent(event);
}

void NotebookEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (!offer(&EditorInput::dragMove, event))
        QPlainTextEdit::dragMoveEvent(event);
}

void NotebookEditor::dropEvent(QDropEvent *event)
{
    if (!offer(&EditorInput::drop, event))
        QPlainTextEdit::dropEvent(event);
}

void NotebookEditor::setHardSpacesMarked(bool marked)
{
    if (marked == m_hardSpacesMarked)
        return;
    m_hardSpacesMarked = marked;
    viewport()->update();
}

void NotebookEditor::setDecoration(EditorDecoration *decoration)
{
    m_decoration = decoration;
    if (auto *object = dynamic_cast<QObject *>(decoration)) {
        // The check matters when the decoration has been replaced: the old one's destruction must
        // not clear the new one. A decoration that is no QObject has to be taken out with a null
        // pointer before it dies.
        connect(object, &QObject::destroyed, this, [this, decoration] {
            if (m_decoration == decoration)
                m_decoration = nullptr;
        });
    }
    viewport()->update();
}

QRectF NotebookEditor::shownBlockRect(const QTextBlock &block) const
{
    // The block's geometry is relative to the content, so the scroll offset is added to get
    // viewport coordinates, the ones paintEvent draws in.
    return blockBoundingGeometry(block).translated(contentOffset());
}

void NotebookEditor::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // The marks go over what the editor painted, the caret included.
    if (m_hardSpacesMarked || m_decoration) {
        // Opened only after the base class has finished, as a widget takes one active painter at a
        // time. Both share it, so the decoration starts with the pen the marks left behind.
        QPainter painter(viewport());
        if (m_hardSpacesMarked)
            m_hardSpaceMarks.paint(painter);
        if (m_decoration)
            m_decoration->paint(painter);
    }
}

void NotebookEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    if (m_decoration)
        m_decoration->extendMenu(*menu, event->pos());
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QString NotebookEditor::selectedStoredText() const
{
    // The document ends its lines with U+2029 and breaks a line typed with Shift+Enter
    // with U+2028; the file has one line break for either.
    QString text = textCursor().selectedText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    // Runs after the separators are replaced, so the conversion sees "\n" as its only line break
    // from the document.
    return m_toStored ? m_toStored(std::move(text)) : text;
}

QMimeData *NotebookEditor::createMimeDataFromSelection() const
{
    if (!textCursor().hasSelection())
        return nullptr;
    const QString text = selectedStoredText();
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(TextMimeType, text.toUtf8());
    return data;
}

bool NotebookEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(TextMimeType) || source->hasText()
           || QPlainTextEdit::canInsertFromMimeData(source);
}

void NotebookEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QString text;
    // The editor's own format is tried first, as a copy made here carries both. Content with
    // neither goes to the base class unconverted.
    if (source->hasFormat(TextMimeType)) {
        text = QString::fromUtf8(source->data(TextMimeType));
    } else if (source->hasText()) {
        text = withLineFeeds(source->text());
    } else {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (m_toEditor)
        text = m_toEditor(std::move(text));

    // One undo step, whatever the text holds.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Replaces the selection, if there is one, within the same undo step. The cursor is a copy, so
    // it must be set back for the caret to stand after the inserted text.
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
