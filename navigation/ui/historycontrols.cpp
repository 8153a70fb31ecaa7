/*
 * Turns arrow clicks, menu commands and clicks on the title into moves within one History, and has
 * the Navigator follow the entry arrived at. A step moves the position first, then RunFromHist
 * follows the text found there and redraws the arrows. New places come in through AddToHist. The
 * hint takes its text from the same history, so it is filled again after a step made with the
 * mouse.
 */
#include "navigation/ui/historycontrols.h"

#include "navigation/ui/hintform.h"
#include "navigation/ui/navigator.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
constexpr int HintBelowButton = 26;
} // namespace

HistoryControls::HistoryControls(const Widgets &widgets, Navigator *navigator,
                                 QObject *parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_navigator(navigator)
    , m_hint(new HintForm(widgets.window))
    , m_histHintPrefix(QStringLiteral(u"Choď na: "))
{
    m_widgets.sbHistPrior->installEventFilter(this);
    m_widgets.sbHistNext->installEventFilter(this);
    // QLabel has no clicked signal, so clicks on the title are picked up in eventFilter.
    m_widgets.lblNoteTitle->installEventFilter(this);
    connect(m_widgets.sbHistPrior, &QToolButton::clicked, this,
            &HistoryControls::sbHistPriorClick);
    connect(m_widgets.sbHistNext, &QToolButton::clicked, this,
            &HistoryControls::sbHistNextClick);
}

HistoryControls::~HistoryControls() = default;

void HistoryControls::AddToHist(TLink &current)
{
    m_history.AddToHist(current);
    ShowHistBttn();
}

void HistoryControls::RunFromHist()
{
    const QString link = m_history.followText();
    // With no text to follow nothing is opened, but the arrows are still brought up to date.
    if (!link.isEmpty())
        m_navigator->LinkRun(link, false);
    ShowHistBttn();
}

void HistoryControls::stepBack()
{
    // When no step is possible, the current place is not followed a second time.
    if (m_history.stepBack())
        RunFromHist();
}

void HistoryControls::stepForward()
{
    if (m_history.stepForward())
        RunFromHist();
}

void HistoryControls::sbHistPriorClick()
{
    stepBack();
    // The pointer is still over the arrow after the click and brings no new Enter event, so the
    // hint is refreshed here for the new position.
    sbHistPriorMouseEnter();
}

void HistoryControls::sbHistNextClick()
{
    stepForward();
    sbHistNextMouseEnter();
}

// From the keyboard or the menu the pointer is not over an arrow: no hint is shown.
void HistoryControls::mmiHistPriorClick()
{
    stepBack();
    m_hint->hide();
}

void HistoryControls::mmiHistNextClick()
{
    stepForward();
    m_hint->hide();
}

void HistoryControls::lblNoteTitleClick()
{
    // The caret moves before the entry is followed, so the entry has the last word on where it
    // ends up. With an empty history it stays at the start.
    m_widgets.memText->moveCursor(QTextCursor::Start);
    RunFromHist();
}

void HistoryControls::clear()
{
    m_history.clear();
}

bool HistoryControls::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The title has its own branch so that its Enter events do not reach the arrows' code, where
    // anything but the back arrow is taken for the forward one. Another watched widget would need
    // a branch too.
    if (watched == m_widgets.lblNoteTitle) {
        if (type == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            lblNoteTitleClick();
        }
    } else if (type == QEvent::Enter) {
        if (watched == m_widgets.sbHistPrior)
            sbHistPriorMouseEnter();
        else
            sbHistNextMouseEnter();
    } else if (type == QEvent::Leave) {
        m_hint->hide();
    }
    // The base filter returns false, so the event still reaches the widget and the arrows go on
    // receiving their clicks.
    return QObject::eventFilter(watched, event);
}

void HistoryControls::sbHistPriorMouseEnter()
{
    ShowHistHint(m_widgets.sbHistPrior, m_history.priorLabel());
}

void HistoryControls::sbHistNextMouseEnter()
{
    ShowHistHint(m_widgets.sbHistNext, m_history.nextLabel());
}

void HistoryControls::ShowHistHint(QToolButton *button, const QString &label)
{
    // The prefix is left out when there is no label, and the empty text then hides the hint.
    const QString text = label.isEmpty() ? QString() : m_histHintPrefix + label;
    // The hint's own label measures the text.
    m_hint->setText(text);
    // The label's left margin is repeated on the right: a label 120 wide gives a window 132 wide.
    m_hint->resize(2 * HintForm::LabelLeft + m_hint->lblHint()->width(), m_hint->height());
    // The hint is a top-level window, so its place is given in screen coordinates.
    m_hint->move(button->mapToGlobal(QPoint(0, HintBelowButton)));
    if (text.isEmpty()) {
        m_hint->hide();
    } else {
        m_hint->show();
        m_hint->raise();
    }
    // Gives the activation back to the main window if it is not the active one once the hint has
    // been handled.
    if (m_widgets.window && !m_widgets.window->isActiveWindow())
        m_widgets.window->activateWindow();
}

void HistoryControls::ShowHistBttn()
{
    // An arrow that leads nowhere shows no picture; it stays enabled.
    m_widgets.sbHistNext->setArrowType(m_history.atNewest() ? Qt::NoArrow : Qt::RightArrow);
    m_widgets.sbHistPrior->setArrowType(m_history.atOldest() ? Qt::NoArrow : Qt::LeftArrow);
}
