/*
 * Builds the history panel: a list of versions with two read-only text views beside it, a status
 * line and buttons. Signals carry the user's wishes out, and the controller answers through
 * setCount(), setCurrentRow() and showSection(). setModel() has to come before setCurrentRow(),
 * which does nothing without a model. Closing, by button or by Escape, runs through close(), which
 * reports it once.
 */
#include "versions/ui/historypanel.h"

#include "versions/versiontexts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PanelHeight = 260;
const QColor RemovedLine(255, 214, 214);
const QColor AddedLine(204, 240, 204);

QPlainTextEdit *textView(const QString &name, QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    // Without wrapping, one line of text is one row on the screen, so the lines of the two views
    // can be compared side by side.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    view->setFont(font);
    return view;
}

// marks[i] belongs to line i of the text, counted from 0: {false, true} colours the second line.
// The loop stops at the shorter of the two, so lines without an entry stay plain.
void fill(QPlainTextEdit *view, const QString &text, const QList<bool> &marks, const QColor &mark)
{
    view->setPlainText(text);
    QList<QTextEdit::ExtraSelection> selections;
    QTextBlock block = view->document()->firstBlock();
    for (qsizetype line = 0; block.isValid() && line < marks.size();
         ++line, block = block.next()) {
        if (!marks[line])
            continue;
        QTextEdit::ExtraSelection selection;
        // The cursor selects nothing; FullWidthSelection below is what makes the colour cover the
        // whole line, empty lines included.
        selection.cursor = QTextCursor(block);
        selection.format.setBackground(mark);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections << selection;
    }
    // Set even when empty, which removes the marks of the section shown before.
    view->setExtraSelections(selections);
    // The first marked line is in sight.
    if (!selections.isEmpty()) {
        view->setTextCursor(selections.first().cursor);
        view->centerCursor();
    }
}

// Adding `content` to the box's layout makes the box its parent, so the view is deleted with the
// box and not directly by the panel.
QWidget *column(const QString &caption, QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(content, 1);
    return box;
}

} // namespace

HistoryPanel::HistoryPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlHistory"));
    setFixedHeight(PanelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_caption = new QLabel(VersionText::PanelCaption(), this);
    m_caption->setObjectName(QStringLiteral("lblHistoryCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblVersionCount"));
    m_restore = new QPushButton(VersionText::RestoreSection(), this);
    m_restore->setObjectName(QStringLiteral("sbRestoreSection"));
    m_copy = new QPushButton(VersionText::SaveVersionCopy(), this);
    m_copy->setObjectName(QStringLiteral("sbSaveVersionCopy"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("sbHideHistory"));
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    header->addWidget(m_caption);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_restore);
    header->addWidget(m_copy);
    header->addWidget(m_close);
    layout->addLayout(header);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblSectionStatus"));
    layout->addWidget(m_status);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lstVersions"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_then = textView(QStringLiteral("memVersionThen"), this);
    m_now = textView(QStringLiteral("memVersionNow"), this);
    body->addWidget(m_list, 4);
    body->addWidget(column(VersionText::ThenCaption(), m_then, this), 3);
    body->addWidget(column(VersionText::NowCaption(), m_now, this), 3);
    layout->addLayout(body, 1);

    connect(m_restore, &QPushButton::clicked, this, &HistoryPanel::restoreRequested);
    connect(m_copy, &QPushButton::clicked, this, &HistoryPanel::copyRequested);
    connect(m_close, &QToolButton::clicked, this, &HistoryPanel::close);
    // Keys go to the child that has the focus, so the panel watches these children to see Escape.
    for (QWidget *keys : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_then),
                          static_cast<QWidget *>(m_now), static_cast<QWidget *>(m_restore),
                          static_cast<QWidget *>(m_copy)}) {
        keys->installEventFilter(this);
    }
    // Hidden explicitly, the panel stays out of sight when its parent is shown, until open().
    hide();
}

void HistoryPanel::open()
{
    show();
    m_list->setFocus();
}

void HistoryPanel::close()
{
    // isHidden() and not !isVisible(): an open panel in a window that is not on screen can still
    // be closed. A second call emits nothing.
    if (isHidden())
        return;
    hide();
    emit closed();
}

// The view makes a new selection model for the model it gets, so the connection comes after
// setModel() and is made again on each call. Row -1 stands for no current version.
void HistoryPanel::setModel(QAbstractItemModel *model)
{
    m_list->setModel(model);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
}

void HistoryPanel::setCount(const QString &text)
{
    m_count->setText(text);
}

// Rows out of range are ignored, so asking for row 0 of an empty list changes nothing. A change of
// row is reported through currentRowChanged(), just as after a click.
void HistoryPanel::setCurrentRow(int row)
{
    QAbstractItemModel *model = m_list->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    m_list->setCurrentIndex(model->index(row, 0));
}

int HistoryPanel::currentRow() const
{
    return m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
}

// Only the restore button follows `exists`; a version can be saved as a copy even when it lacks
// the section.
void HistoryPanel::showSection(const QString &status, bool exists, const QString &then,
                               const QList<bool> &thenMarks, const QString &now,
                               const QList<bool> &nowMarks)
{
    m_status->setText(status);
    m_restore->setEnabled(exists);
    fill(m_then, then, thenMarks, RemovedLine);
    fill(m_now, now, nowMarks, AddedLine);
}

bool HistoryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true ends the event here, so the child does not get the key as well.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
