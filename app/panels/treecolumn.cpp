#include "app/panels/treecolumn.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int DesignedWidth = 160;
constexpr int CaptionBarHeight = 25;

// The caption shown for a node text: the part before its first "|" or ":".
// The content tree replaces this with the full node decoding.
QString shownCaption(const QString &nodeText)
{
    qsizetype end = nodeText.size();
    for (QChar stop : {QLatin1Char('|'), QLatin1Char(':')}) {
        const qsizetype at = nodeText.indexOf(stop);
        if (at >= 0)
            end = std::min(end, at);
    }
    return nodeText.left(end);
}

} // namespace

TreeColumn::TreeColumn(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlLCnt"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_captionBar = new QWidget(this);
    m_captionBar->setObjectName(QStringLiteral("pnlCntTitle"));
    m_captionBar->setFixedHeight(CaptionBarHeight);
    m_captionBar->setAutoFillBackground(true);
    QPalette barPalette = m_captionBar->palette();
    barPalette.setColor(QPalette::Window, QColor(220, 220, 220));
    m_captionBar->setPalette(barPalette);
    auto *barLayout = new QHBoxLayout(m_captionBar);
    barLayout->setContentsMargins(6, 0, 0, 0);
    m_caption = new QLabel(m_captionBar);
    m_caption->setObjectName(QStringLiteral("lblCnt"));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(16);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    barLayout->addWidget(m_caption);
    layout->addWidget(m_captionBar);

    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("tvCntText"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->header()->hide();
    m_view->setRootIsDecorated(true);
    m_view->setUniformRowHeights(true);
    m_view->setStyleSheet(QStringLiteral("QTreeView::item { height: 22px; }"));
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
    m_model = new QStandardItemModel(this);
    m_view->setModel(m_model);
    layout->addWidget(m_view, 1);
}

QSize TreeColumn::sizeHint() const
{
    return {DesignedWidth, QWidget::sizeHint().height()};
}

void TreeColumn::rebuildShownTree()
{
    m_model->clear();
    QList<QStandardItem *> parents; // parents[level] is the last node made at that level
    for (const TreeFile::Node &node : m_data.nodes()) {
        auto *item = new QStandardItem(shownCaption(node.text));
        item->setEditable(false);
        const int level = std::min<int>(node.level, int(parents.size()));
        parents.resize(level);
        if (level == 0)
            m_model->appendRow(item);
        else
            parents.at(level - 1)->appendRow(item);
        parents.append(item);
    }
    m_view->expandToDepth(0);
}
