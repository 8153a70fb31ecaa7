#include "app/frame/titlebar.h"

#include "editing/ui/findpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int BarHeight = 25;
constexpr int IconSize = 24;
constexpr int IconLeft = 6;
constexpr int TitleLeft = 42;
constexpr int WindowButtonWidth = 20;
constexpr int WindowButtonHeight = 19;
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
    m_icon->setScaledContents(true);
    m_layout->addWidget(m_icon);
    m_layout->addSpacing(TitleLeft - IconLeft - IconSize);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblApplTitle"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    m_title->setFont(font);
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    m_title->setPalette(pal);
    m_layout->addWidget(m_title, 1);

    m_minimize = addWindowButton(QStringLiteral("sbMinimize"), QStyle::SP_TitleBarMinButton);
    m_minimize->hide();
    m_maximize = addWindowButton(QStringLiteral("sbMaximize"), QStyle::SP_TitleBarMaxButton);
    m_exit = addWindowButton(QStringLiteral("sbExit"), QStyle::SP_TitleBarCloseButton);
}

QToolButton *TitleBar::addWindowButton(const QString &name, QStyle::StandardPixmap pixmap)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setFixedSize(WindowButtonWidth, WindowButtonHeight);
    button->setIcon(style()->standardIcon(pixmap));
    button->setAutoRaise(true);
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
    panel->moveTo(m_layout, m_layout->indexOf(m_title) + 1);
}
