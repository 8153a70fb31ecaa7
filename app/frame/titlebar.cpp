/*
 * Lays out the title bar as one row of icon, title and window buttons, and hands its layout to the
 * find panel when that is to sit beside the title. glyphIcon() paints the button pictures in code,
 * and an event filter on the top-level window swaps the maximise picture as the window state
 * changes. The buttons are not connected to anything here. The filter goes on whatever window()
 * returns during construction, so the parent must by then belong to its final top-level window.
 */
#include "app/frame/titlebar.h"

#include "editing/ui/findpanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int BarHeight = 25;
constexpr int IconSize = 24;
constexpr int IconLeft = 6;
constexpr int TitleLeft = 42;
constexpr int WindowButtonWidth = 20;
constexpr int WindowButtonHeight = 19;
constexpr int GlyphSize = 12;

enum class Glyph { Minimize, Maximize, Restore, Close };

// The window buttons draw their pictures in the title's black, so they read at a glance
// on the grey bar: a line, a box, two stacked boxes, a cross.
QIcon glyphIcon(Glyph glyph)
{
    // The pixmap is sized in device pixels and told its ratio, so the drawing below stays in 12 by
    // 12 logical units; at a ratio of 2 it holds 24 by 24 pixels.
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(GlyphSize, GlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Only the slanted strokes of the cross need smoothing; the upright shapes stay crisp without
    // it.
    painter.setRenderHint(QPainter::Antialiasing, glyph == Glyph::Close);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.5));
    const auto box = [&painter](const QRectF &frame) {
        painter.drawRect(frame);
        // Thickens the top edge of the box to 2 pixels.
        painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 2), Qt::black);
    };
    switch (glyph) {
    case Glyph::Minimize:
        painter.fillRect(QRectF(1, 9, 9, 2), Qt::black);
        break;
    case Glyph::Maximize:
        box(QRectF(1, 1, 10, 10));
        break;
    case Glyph::Restore:
        // The back box shows its top and right edges above and beside the front one.
        box(QRectF(4, 1, 7, 7));
        // Clear mode erases what lies beneath, where normal painting with a transparent colour
        // would change nothing. The erased square, 0 to 9 across and 3 to 12 down, leaves a gap of
        // 1 around the front box.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRectF(0, 3, 9, 9), Qt::transparent);
        // Normal mode has to return first, or the front box would erase as well.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        box(QRectF(1, 4, 7, 7));
        break;
    case Glyph::Close:
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(2, 2), QPointF(10, 10));
        painter.drawLine(QPointF(10, 2), QPointF(2, 10));
        break;
    }
    return QIcon(pixmap);
}
} // namespace

TitleBar::TitleBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTitle"));
    setFixedHeight(BarHeight);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(IconLeft, 0, 0, 0);
    m_layout->setSpacing(0);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setFixedSize(IconSize, IconSize);
    // A picture of another size, such as 48 by 48, is scaled to fit the label.
    m_icon->setScaledContents(true);
    m_layout->addWidget(m_icon);
    // The gap is 42 - 6 - 24 = 12 pixels, which puts the title's left edge at TitleLeft.
    m_layout->addSpacing(TitleLeft - IconLeft - IconSize);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblApplTitle"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    m_title->setFont(font);
    QPalette pal = m_title->palette();
    // Fixed to black, so a desktop palette with light text does not change the title.
    pal.setColor(QPalette::WindowText, Qt::black);
    m_title->setPalette(pal);
    // The stretch gives the title the spare width and so pushes the buttons to the right end.
    m_layout->addWidget(m_title, 1);

    m_minimize = addWindowButton(QStringLiteral("sbMinimize"), glyphIcon(Glyph::Minimize));
    // A hidden button takes no room in the layout.
    m_minimize->hide();
    m_maximize = addWindowButton(QStringLiteral("sbMaximize"), glyphIcon(Glyph::Maximize));
    m_exit = addWindowButton(QStringLiteral("sbExit"), glyphIcon(Glyph::Close));

    // The maximise button shows the restore picture while the window is maximised.
    window()->installEventFilter(this);
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        // The event is sent after the state has changed, so isMaximized() already tells the new
        // one.
        const bool maximized = window()->isMaximized();
        m_maximize->setIcon(glyphIcon(maximized ? Glyph::Restore : Glyph::Maximize));
    }
    return QWidget::eventFilter(watched, event);
}

QToolButton *TitleBar::addWindowButton(const QString &name, const QIcon &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setFixedSize(WindowButtonWidth, WindowButtonHeight);
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    button->setIcon(icon);
    button->setAutoRaise(true);
    // A click on a window button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // 6 pixels stay free below the buttons.
    m_layout->addWidget(button, 0, Qt::AlignTop);
    return button;
}

void TitleBar::setIcon(const QPixmap &icon)
{
    m_icon->setPixmap(icon);
}

void TitleBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TitleBar::placeFindPanel(FindPanel *panel)
{
    // The spacer counts as a layout item: icon 0, spacer 1, title 2, so the index passed is 3,
    // just ahead of the minimise button.
    panel->moveTo(m_layout, m_layout->indexOf(m_title) + 1);
}
