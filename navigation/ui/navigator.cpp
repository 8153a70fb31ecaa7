#include "navigation/ui/navigator.h"

#include "navigation/currentsection.h"
#include "storage/ui/editortext.h"
#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/ui/linkdispatcher.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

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
    // This runs on every key release. Lines are tested in the kept copy of the editor's
    // text, which copies no line; but right after an edit that copy must first take the
    // change in, which moves a large notebook in memory. So a short walk up after an edit
    // reads the few lines themselves, and only a long one brings the copy up to date.
    constexpr int ShortWalk = 1000;
    EditorText &kept = EditorText::of(m_memText->document());
    const QString *text = kept.isCurrent() ? &kept.text() : nullptr;
    const auto isHeader = [&](const QTextBlock &block, qsizetype position) {
        if (text)
            return QStringView(*text).mid(position).startsWith(prefix);
        return block.text().startsWith(prefix);
    };

    QTextBlock block = m_memText->textCursor().block();
    qsizetype position = block.position(); // followed by lengths: no lookup per line
    bool found = false;
    for (int walked = 0;; ++walked) {
        if (!text && walked == ShortWalk)
            text = &kept.text();
        if (isHeader(block, position)) {
            found = true;
            break;
        }
        const QTextBlock above = block.previous();
        if (!above.isValid())
            break; // no header above: the first line stands for it
        block = above;
        position -= block.length();
    }
    LastExaminedLine = block.text();

    if (found) {
        // Entering another section puts the protection back on.
        const QString title = NotebookText::SectionTitle(LastExaminedLine);
        if (title != m_title->text()) {
            ProtectOn = true;
            m_title->setText(title);
        }
        const CurrentSection::Look look = CurrentSection::Describe(LastExaminedLine, ProtectOn);
        m_memText->setReadOnly(look.readOnly);
        if (look.readOnly) {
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
