/*
 * Builds the strip with the results list and turns what the user does in it into signals, so that
 * the search and the jump happen elsewhere. A controller gives it a model and opens it; typing
 * comes out as queryChanged, and a click or Enter as rowActivated with the row's number. The query
 * field and the list share one event filter, so Escape and Enter work alike from both, and the
 * field can keep the focus while the list moves. The rows are painted by a delegate that reads the
 * model's own roles.
 */
#include "navigation/ui/resultspanel.h"

#include "navigation/resultsmodel.h"
#include "storage/ui/barbutton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PanelHeight = 170;
const QColor HitBackground(255, 230, 120);
const QColor NoteColour(128, 0, 0);
// The note's colour on a dark list, where the dark red would not read.
const QColor NoteColourOnDark(255, 150, 150);

// Draws a row as its section in bold, the line with the hit on a marked background,
// and the note at the right.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The style draws the row with its text emptied, which leaves the background and the
        // selection in the platform's look; the texts are then drawn over it by hand.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter,
                                           plain.widget);

        const bool selected = option.state & QStyle::State_Selected;
        const QColor ink = option.palette.color(
            selected ? QPalette::HighlightedText : QPalette::Text);
        QRect area = option.rect.adjusted(4, 0, -4, 0);
        painter->save();

        const QString note = index.data(ResultsModel::NoteRole).toString();
        // The note goes first because it takes its width, with 8 pixels of gap, off the area; the
        // section and the line then share what is left and do not run under it.
        if (!note.isEmpty()) {
            const int width = option.fontMetrics.horizontalAdvance(note) + 8;
            const bool darkList = option.palette.color(QPalette::Base).lightness() < 128;
            painter->setPen(selected ? ink : darkList ? NoteColourOnDark : NoteColour);
            painter->drawText(area, Qt::AlignVCenter | Qt::AlignRight, note);
            area.setRight(area.right() - width);
        }

        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        const QString section = boldMetrics.elidedText(
            index.data(ResultsModel::SectionRole).toString(), Qt::ElideRight, area.width() / 3);
        painter->setFont(bold);
        painter->setPen(ink);
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, section);
        // The line starts at a quarter of the width or 12 pixels past the section, whichever is
        // further. In an area 600 wide, a section of 100 puts the line at 150, since 112 is less,
        // and a section of 180 puts it at 192.
        area.setLeft(area.left() + std::max(boldMetrics.horizontalAdvance(section) + 12,
                                            area.width() / 4));

        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        const QString line = index.data(ResultsModel::LineRole).toString();
        const int hitStart = index.data(ResultsModel::HitStartRole).toInt();
        const int hitLength = index.data(ResultsModel::HitLengthRole).toInt();
        // A hit of length 0 gives an empty middle run, which is skipped, so the line is drawn
        // whole and without a mark.
        const QString before = line.left(hitStart);
        const QString hit = line.mid(hitStart, hitLength);
        const QString after = line.mid(hitStart + hitLength);
        int x = area.left();
        // Draws one piece at x and moves x on by its full width, even when it was cut. With the
        // right edge at 600, a hit 300 wide at x 350 gets a box of 250 and is elided; x becomes
        // 650, so the run after it is skipped.
        const auto run = [&](const QString &text, bool marked) {
            if (text.isEmpty() || x >= area.right())
                return;
            const int width = metrics.horizontalAdvance(text);
            const QRect box(x, area.top(), std::min(width, area.right() - x), area.height());
            if (marked) {
                painter->fillRect(box.adjusted(0, 2, 0, -2), HitBackground);
                painter->setPen(Qt::black);
            } else {
                painter->setPen(ink);
            }
            // Only the run that reaches the right edge is cut short.
            const QString shown = width <= box.width()
                                      ? text
                                      : metrics.elidedText(text, Qt::ElideRight, box.width());
            painter->drawText(QRect(box.left(), box.top(), width, box.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, shown);
            x += width;
        };
        run(before, false);
        run(hit, true);
        run(after, false);
        painter->restore();
    }
};

} // namespace

ResultsPanel::ResultsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlResults"));
    setFixedHeight(PanelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblResultsCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("edtResults"));
    m_query->setClearButtonEnabled(true);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblResultsCount"));
    m_close = new BarButton(this);
    m_close->setObjectName(QStringLiteral("sbHideResults"));
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    header->addWidget(m_caption);
    header->addWidget(m_query, 1);
    header->addWidget(m_count);
    header->addStretch(0);
    header->addWidget(m_close);
    layout->addLayout(header);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lstResults"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new ResultDelegate(m_list));
    layout->addWidget(m_list, 1);
    // Tab goes from the field to its list, then to the "x".
    setTabOrder(m_query, m_list);
    setTabOrder(m_list, m_close);

    connect(m_query, &QLineEdit::textChanged, this, &ResultsPanel::queryChanged);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
    connect(m_close, &QToolButton::clicked, this, &ResultsPanel::close);
    m_query->installEventFilter(this);
    m_list->installEventFilter(this);
    // Hidden explicitly, so that showing the parent does not bring the panel up with it. Unlike
    // close(), this emits nothing.
    hide();
}

void ResultsPanel::open(const QString &caption, bool withQuery, const QString &query)
{
    m_caption->setText(caption);
    m_query->setVisible(withQuery);
    {
        // Without the blocker the new text would go out as queryChanged, as if the user had typed
        // it. A search for this text is therefore for the caller to start.
        const QSignalBlocker quiet(m_query);
        m_query->setText(query);
    }
    show();
    if (withQuery) {
        m_query->setFocus();
        m_query->selectAll();
    } else {
        m_list->setFocus();
    }
}

void ResultsPanel::showEvent(QShowEvent *event)
{
    BarButton::InkFromBackground(m_caption);
    BarButton::InkFromBackground(m_count);
    QWidget::showEvent(event);
}

void ResultsPanel::close()
{
    // isHidden() tells of an explicit hide, not of a parent that is out of sight, so the panel can
    // still be closed and report it then. A second call emits nothing.
    if (isHidden())
        return;
    hide();
    emit closed();
}

void ResultsPanel::setModel(ResultsModel *model)
{
    // The view gets the model before the connections below are made: slots run in the order they
    // were connected, so on a reset the view drops its old current row first and row 0 is set
    // after that. Rows inserted later leave a current row as it is.
    m_list->setModel(model);
    // The first row becomes the current one as soon as there is one.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_list->currentIndex().isValid())
            setCurrentRow(0);
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { setCurrentRow(0); });
}

void ResultsPanel::setStatus(const QString &text)
{
    m_count->setText(text);
}

void ResultsPanel::setCurrentRow(int row)
{
    QAbstractItemModel *model = m_list->model();
    // Rows out of range are ignored. This also covers a model reset to no rows, where row 0 is not
    // below a rowCount() of 0.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    m_list->setCurrentIndex(model->index(row, 0));
}

int ResultsPanel::currentRow() const
{
    // With no current row the answer is -1, which activateCurrent() takes as nothing to follow, so
    // Enter on an empty list emits nothing.
    return m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
}

void ResultsPanel::activateCurrent()
{
    const int row = currentRow();
    if (row >= 0)
        emit rowActivated(row);
}

bool ResultsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activateCurrent();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == m_query) {
            // The field keeps the focus; the keys move in the list.
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers());
            // sendEvent() delivers at once, so the event may live on the stack. It passes through
            // this filter again with the list as the watched object, misses the branch for the
            // field and so reaches the list's own key handling.
            QCoreApplication::sendEvent(m_list, &forwarded);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
