#include "navigation/ui/navigator.h"

#include "navigation/currentsection.h"
#include "storage/ui/addressindex.h"
#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/ui/linkdispatcher.h"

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

Navigator::Navigator(QPlainTextEdit *memText, QLabel *lblNoteTitle, LinkDispatcher *dispatcher,
                     QObject *parent)
    : QObject(parent)
    , m_memText(memText)
    , m_title(lblNoteTitle)
    , m_dispatcher(dispatcher)
{
    m_memText->installEventFilter(this);
    m_memText->viewport()->installEventFilter(this);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memText->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press moves the caret after this filter; read the section once it has.
        QMetaObject::invokeMethod(
            this,
            [this] {
                MovedByCommand = false;
                SetTitle();
            },
            Qt::QueuedConnection);
    } else if (watched == m_memText && event->type() == QEvent::KeyRelease) {
        // A move with Alt held (the history keys) counts as a command.
        MovedByCommand = static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier;
        SetTitle();
    }
    return QObject::eventFilter(watched, event);
}

void Navigator::setHistoryRecorder(std::function<void()> addToHist)
{
    m_addToHist = std::move(addToHist);
}

void Navigator::addToHistory()
{
    if (m_addToHist)
        m_addToHist();
}

void Navigator::LinkRun(const QString &link, bool addToHistory)
{
    m_dispatcher->OpenLink(CurrentSection::NormaliseLink(link, HardSpaceVisible));
    // A link without caption is named after the section it was followed from.
    TLink &current = m_dispatcher->CurrentLink();
    if (current.Caption.isEmpty())
        current.Caption = m_title->text();
    if (addToHistory)
        this->addToHistory();
    MovedByCommand = true;
    SetTitle();
}

void Navigator::GoToSection(const QString &identifier, bool fromStart)
{
    if (fromStart)
        m_memText->moveCursor(QTextCursor::Start);
    LinkRun(QStringLiteral(":#") + NotebookText::HeaderPrefix.toString() + identifier, true);
}

void Navigator::SetTitle()
{
    const QStringView prefix = CurrentSection::HeaderPrefixFor(HardSpaceVisible);
    // This runs on every key release: the header above is looked up among the places
    // of the section signs, not found by walking up the lines.
    QTextDocument *document = m_memText->document();
    const AddressIndex::Entry *header = AddressIndex::of(document).headerAtOrBefore(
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
        m_memText->setReadOnly(look.readOnly || NotebookReadOnly);
        if (m_memText->isReadOnly()) {
            // Read-only still lets the caret move and text be selected and copied.
            m_memText->setTextInteractionFlags(Qt::TextSelectableByMouse
                                               | Qt::TextSelectableByKeyboard);
        }
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, colourOf(look.colour));
        m_title->setPalette(palette);
    }

    if (!MovedByCommand) {
        TLink &current = m_dispatcher->CurrentLink();
        QString rest = LastExaminedLine;
        current.Anchor = TextUtils::CutFirst(u" ", rest);
        current.Caption = rest;
        addToHistory();
    }
}
