/*
 * Builds the navigation column, a caption bar above a tree view, and sets the widths it offers to
 * a parent that lays it out. The ContentModel is created next to the view as another child of the
 * column, and the constructor hands neither to the other. The two size hints replace the width
 * only and leave the height to the layout.
 */
#include "app/panels/treecolumn.h"

#include "app/panels/panellook.h"
#include "storage/ui/barbutton.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int DesignedWidth = 160;

} // namespace

TreeColumn::TreeColumn(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlLCnt"));
    PanelLook::Fill(this, Qt::white);

    auto *layout = new QVBoxLayout(this);
    // The column may narrow to nothing in a narrow window; its parts are then cut off.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_captionBar = new QWidget(this);
    QHBoxLayout *barLayout =
        PanelLook::MakeCaptionBar(m_captionBar, QStringLiteral("pnlCntTitle"));
    // Must follow MakeCaptionBar(), which sets all margins to zero; this indents the caption by 6
    // pixels.
    barLayout->setContentsMargins(6, 0, 0, 0);
    m_caption = new QLabel(m_captionBar);
    m_caption->setObjectName(QStringLiteral("lblCnt"));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(16);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    BarButton::InkFromBackground(m_caption);
    barLayout->addWidget(m_caption);
    layout->addWidget(m_captionBar);

    m_data = new ContentModel(this);
    m_data->setObjectName(QStringLiteral("tvCntData"));
    m_view = new ContentTreeView(this);
    m_view->setObjectName(QStringLiteral("tvCntText"));
    m_view->setFrameShape(QFrame::NoFrame);
    QFont treeFont(QStringLiteral("Arial Narrow"));
    treeFont.setPointSize(11);
    m_view->setFont(treeFont);
    // The selection stays visible while the editor has the focus.
    QPalette viewPalette = m_view->palette();
    viewPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         viewPalette.color(QPalette::Active, QPalette::Highlight));
    viewPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         viewPalette.color(QPalette::Active, QPalette::HighlightedText));
    m_view->setPalette(viewPalette);
    layout->addWidget(m_view, 1);
}

QSize TreeColumn::sizeHint() const
{
    // A NavigationSplitter takes its first chosen width from the navigation widget's hint, so with
    // this column it starts from 160.
    return {DesignedWidth, QWidget::sizeHint().height()};
}

QSize TreeColumn::minimumSizeHint() const
{
    // NavigationSplitter turns collapsing off, which keeps its columns from going below their
    // minimum width. The 0 is what still lets this one shrink to nothing.
    return {0, QWidget::minimumSizeHint().height()};
}

