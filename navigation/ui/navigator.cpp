#include "navigation/ui/navigator.h"

#include "navigation/currentsection.h"
#include "navigation/ui/linkdispatcher.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/notebookdocument.h"
#include "text/notebooktext.h"
#include "text/textutils.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QColor colourOf(CurrentSection::TitleColour colour)
{
    switch (colour) {
    case CurrentSection::TitleColour::DarkRed:
        return QColor(128, 0, 0);
    case CurrentSection::TitleColour::Grey:
        return QColor(128, 128, 128);
    case CurrentSection::TitleColour::Black:
        break;
    }
    return Qt::black;
}

} // namespace

Navigator::Navigator(QPlainTextEdit *memText, NotebookDocument &notebook, QLabel *lblNoteTitle,
                     LinkDispatcher *dispatcher, QObject *parent)
    : QObject(parent)
    , m_memText(memText)
    , m_notebook(notebook)
    , m_title(lblNoteTitle)
    , m_dispatcher(dispatcher)
{
    connect(m_memText, &QPlainTextEdit::cursorPositionChanged, this, &Navigator::guardPrefix);
    connect(m_memText, &QPlainTextEdit::selectionChanged, this, &Navigator::guardPrefix);
}

bool Navigator::refusedAtPrefix(QEvent *event) const
{
    if (!editReachesPrefix(event))
        return false;
    event->ignore();
    return true;
}

bool Navigator::keyPress(QKeyEvent *event)
{
    if (refusedAtPrefix(event))
        return true;
    m_keysDown.insert(event->key());
    return false;
}

bool Navigator::keyRelease(QKeyEvent *event)
{
    // A move with Alt held counts as a command. So does the release of a key whose
    // press a command's shortcut took (Alt may already be up: X11 reports Alt+Left
    // released in either order) and of a modifier alone, which moves nothing.
    const bool pressedHere = m_keysDown.remove(event->key());
    const int key = event->key();
    const bool modifierKey = key == Qt::Key_Alt || key == Qt::Key_Control
                             || key == Qt::Key_Shift || key == Qt::Key_Meta
                             || key == Qt::Key_AltGr;
    const bool byCommand = (event->modifiers() & Qt::AltModifier) || !pressedHere
                           || modifierKey;
    SetTitle(byCommand ? Move::ByCommand : Move::ByUser);
    return false;
}

bool Navigator::dragMove(QDragMoveEvent *event)
{
    return refusedAtPrefix(event);
}

bool Navigator::drop(QDropEvent *event)
{
    return refusedAtPrefix(event);
}

bool Navigator::editReachesPrefix(const QEvent *event) const
{
    // Selections into the prefix make the editor read-only (guardPrefix); what is left
    // is Backspace just after it and a drop onto it.
    switch (event->type()) {
    case QEvent::KeyPress: {
        const QTextCursor cursor = m_memText->textCursor();
        return static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Backspace
               && !cursor.hasSelection() && cursor.position() <= ReadOnlyPrefixLength
               && !m_memText->isReadOnly();
    }
    case QEvent::DragMove:
    case QEvent::Drop: {
        const QPoint point = static_cast<const QDropEvent *>(event)->position().toPoint();
        return m_memText->cursorForPosition(point).position() < ReadOnlyPrefixLength;
    }
    default:
        return false;
    }
}

void Navigator::guardPrefix()
{
    const bool reaches = m_memText->textCursor().selectionStart() < ReadOnlyPrefixLength;
    if (reaches == m_prefixLocked)
        return;
    if (reaches) {
        m_readOnlyBelow = m_memText->isReadOnly();
        m_prefixLocked = true;
        setEditorReadOnly(true);
    } else {
        m_prefixLocked = false;
        setEditorReadOnly(m_readOnlyBelow);
    }
}

void Navigator::setEditorReadOnly(bool readOnly)
{
    // Read-only still lets the caret move and text be selected and copied.
    const Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse
                                                | Qt::TextSelectableByKeyboard;
    // Every section reached sets this again; the editor is told only of a change.
    if (m_memText->isReadOnly() == readOnly
        && (!readOnly || m_memText->textInteractionFlags() == selectable)) {
        return;
    }
    m_memText->setReadOnly(readOnly);
    if (readOnly)
        m_memText->setTextInteractionFlags(selectable);
}

void Navigator::setHistoryRecorder(std::function<void(TLink &current)> addToHist)
{
    m_addToHist = std::move(addToHist);
}

void Navigator::AddToHist()
{
    if (m_addToHist)
        m_addToHist(m_dispatcher->CurrentLink());
}

void Navigator::LinkRun(const QString &link, bool addToHistory, bool mayRunCode)
{
    m_dispatcher->OpenLink(CurrentSection::NormaliseLink(link, HardSpaceVisible), mayRunCode);
    // A link without caption is named after the section it was followed from.
    TLink &current = m_dispatcher->CurrentLink();
    if (current.Caption.isEmpty())
        current.Caption = m_title->text();
    if (addToHistory)
        AddToHist();
    SetTitle(Move::ByCommand);
}

void Navigator::GoToSection(const QString &identifier, bool fromStart, bool addToHistory)
{
    if (fromStart)
        m_memText->moveCursor(QTextCursor::Start);
    LinkRun(QStringLiteral(":#") + NotebookText::HeaderPrefix.toString() + identifier,
            addToHistory);
}

void Navigator::SetTitle(Move move)
{
    const QStringView prefix = CurrentSection::HeaderPrefixFor(HardSpaceVisible);
    // This runs on every key release: the header above is looked up among the places
    // of the section signs, not found by walking up the lines.
    QTextDocument *document = m_memText->document();
    const AddressIndex::Entry *header = m_notebook.addresses().headerAtOrBefore(
        m_memText->textCursor().block().position(), prefix);
    const bool found = header != nullptr;
    // No header above: the first line stands for it.
    LastExaminedLine = (found ? document->findBlock(header->position) : document->firstBlock())
                           .text();

    if (found) {
        // Entering another section puts the protection back on.
        const QString title = NotebookText::SectionTitle(LastExaminedLine);
        if (title != m_title->text()) {
            ProtectOn = true;
            m_title->setText(title);
        }
        const CurrentSection::Look look = CurrentSection::Describe(LastExaminedLine, ProtectOn);
        m_readOnlyBelow = look.readOnly || NotebookReadOnly;
        setEditorReadOnly(m_readOnlyBelow || m_prefixLocked);
        const QColor colour = colourOf(look.colour);
        if (m_title->palette().color(QPalette::WindowText) != colour) {
            QPalette palette = m_title->palette();
            palette.setColor(QPalette::WindowText, colour);
            m_title->setPalette(palette);
        }
    }

    if (move == Move::ByUser) {
        TLink &current = m_dispatcher->CurrentLink();
        QString rest = LastExaminedLine;
        current.Anchor = TextUtils::CutFirst(u" ", rest);
        current.Caption = rest;
        AddToHist();
    }
}
