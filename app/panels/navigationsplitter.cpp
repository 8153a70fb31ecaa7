/*
 * Refits the navigation column whenever the text widget is resized or the handle is moved. Both
 * events go through scheduleFit(), which queues a single fitNavigation() on the event loop; that
 * gets a width from FrameGeometry and applies it with setSizes(). m_movedByUser carries the drag
 * over to the queued fit, where it decides whether the fitted width becomes the new m_chosenWidth.
 */
#include "app/panels/navigationsplitter.h"

#include "app/frame/framegeometry.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace {
constexpr int HandleWidth = 5;
} // namespace

NavigationSplitter::NavigationSplitter(QWidget *navigation, QWidget *text, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_navigation(navigation)
    , m_text(text)
    , m_chosenWidth(navigation->sizeHint().width())
{
    setObjectName(QStringLiteral("spltLeft"));
    setHandleWidth(HandleWidth);
    setChildrenCollapsible(false);
    // While dragged, the handle shows where it will land; the columns follow on release.
    setOpaqueResize(false);
    setStyleSheet(QStringLiteral("QSplitter::handle { background: silver; }"));
    addWidget(navigation);
    addWidget(text);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);

    text->installEventFilter(this);
    connect(this, &QSplitter::splitterMoved, this, [this] {
        m_movedByUser = true;
        scheduleFit();
    });
}

bool NavigationSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::Resize)
        scheduleFit();
    return QSplitter::eventFilter(watched, event);
}

void NavigationSplitter::scheduleFit()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &NavigationSplitter::fitNavigation, Qt::QueuedConnection);
}

void NavigationSplitter::fitNavigation()
{
    // Cleared before setSizes(), whose resize of the text may queue one more fit. A fit that finds
    // wanted equal to current resizes nothing, which ends the round.
    m_fitPending = false;
    const bool movedByUser = std::exchange(m_movedByUser, false);
    if (!isVisible() || m_navigation->isHidden())
        return;
    const QList<int> widths = sizes();
    const int current = widths.value(0);
    const int wanted = FrameGeometry::NavigationWidthFor(widths.value(1), window()->width(),
                                                         current, m_chosenWidth);
    if (wanted != current) {
        // The total stays the same: from 200 and 300, a wanted 150 gives the text 350.
        const int total = current + widths.value(1);
        setSizes({wanted, std::max(0, total - wanted)});
    }
    if (movedByUser)
        m_chosenWidth = wanted;
}
