/*
 * Builds the text column in one vertical layout without gaps: title row, notice bar, editor,
 * results list and status bar, from top to bottom. The editor alone has a stretch factor, so it
 * takes the height the others leave. Almost all the work is in the constructor, where order
 * matters: the layout shows the parts in the order they are added, and the NotebookDocument needs
 * the editor's document. Afterwards the panel only takes in a find panel and reports its own
 * resizes.
 */
#include "app/panels/topicpanel.h"

#include "app/frame/framegeometry.h"
#include "app/panels/panellook.h"
#include "editing/ui/findpanel.h"
#include "navigation/ui/resultspanel.h"
#include "storage/ui/barbutton.h"
#include "storage/ui/notebookdocument.h"
#include "storage/ui/noticebar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int TitleRowHeight = PanelLook::CaptionBarHeight;
constexpr int HistoryPanelWidth = 50;
// Two buttons take 46 of the history panel's 50 pixels, which leaves 4 for the bevel line.
constexpr int HistoryButtonWidth = 23;
constexpr int HintTop = -20;

QToolButton *arrowButton(const QString &name, Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // Stepping through the history with the mouse does not take the keyboard focus from the
    // editor.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(HistoryButtonWidth, TitleRowHeight);
    return button;
}
} // namespace

TopicPanel::TopicPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTopic"));
    PanelLook::Fill(this, Qt::white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleRow = new QWidget(this);
    m_titleLayout = PanelLook::MakeCaptionBar(m_titleRow, QStringLiteral("pnlTopicTitle"));

    auto *history = new QWidget(m_titleRow);
    history->setObjectName(QStringLiteral("pnlHist"));
    history->setFixedWidth(HistoryPanelWidth);
    auto *historyLayout = new QHBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->setSpacing(0);
    m_histPrior = arrowButton(QStringLiteral("sbHistPrior"), Qt::LeftArrow, history);
    m_histNext = arrowButton(QStringLiteral("sbHistNext"), Qt::RightArrow, history);
    historyLayout->addWidget(m_histPrior);
    historyLayout->addWidget(m_histNext);
    auto *bevel = new QFrame(history);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    historyLayout->addWidget(bevel);
    m_titleLayout->addWidget(history);
    m_titleLayout->addSpacing(8);

    m_noteTitle = new QLabel(m_titleRow);
    m_noteTitle->setObjectName(QStringLiteral("lblNoteTitle"));
    QFont titleFont(QStringLiteral("Arial"));
    // Sized in pixels, not points, because the row has a fixed height of 25: the 4-pixel top
    // margin and a 16-pixel font fit at any screen resolution.
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    m_noteTitle->setFont(titleFont);
    m_noteTitle->setContentsMargins(0, 4, 0, 0);
    m_noteTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch gives the title all the free width, so whatever is added after it ends up at the
    // right edge.
    m_titleLayout->addWidget(m_noteTitle, 1);

    // The hint label waits above the visible area of the row until a hint moves it in.
    m_hint = new QLabel(m_titleRow);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    QFont hintFont(QStringLiteral("Arial"));
    hintFont.setPixelSize(13);
    m_hint->setFont(hintFont);
    BarButton::InkFromBackground(m_hint);
    // The hint is a child of the row but not in its layout, so a position set with move() stays.
    // Its x of 58 is also where the title starts, after the 50-pixel history panel and the 8-pixel
    // space.
    m_hint->move(HistoryPanelWidth + 8, HintTop);
    layout->addWidget(m_titleRow);
    // Notices about the notebook's files, hidden until one is shown.
    m_notice = new NoticeBar(this);
    layout->addWidget(m_notice);

    m_editor = new NotebookEditor(this);
    m_editor->setObjectName(QStringLiteral("memText"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->document()->setDocumentMargin(4);
    QFont editorFont(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint and the fixed pitch steer Qt to another
    // typewriter font.
    editorFont.setStyleHint(QFont::TypeWriter);
    editorFont.setFixedPitch(true);
    editorFont.setPointSize(FrameGeometry::DefaultEditorPoints);
    m_editor->setFont(editorFont);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The Tab key types a tab instead of moving to the next widget.
    m_editor->setTabChangesFocus(false);
    QPalette editorPalette = m_editor->palette();
    // A selection keeps its full colours while the editor is inactive, for example when the focus
    // is in another field.
    editorPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                           editorPalette.color(QPalette::Active, QPalette::Highlight));
    editorPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                           editorPalette.color(QPalette::Active, QPalette::HighlightedText));
    m_editor->setPalette(editorPalette);
    m_notebook = new NotebookDocument(m_editor->document(), m_editor);
    layout->addWidget(m_editor, 1);
    // The results list, hidden until a command fills it.
    m_results = new ResultsPanel(this);
    layout->addWidget(m_results);

    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("pnlStB"));
    // A hidden widget takes no room in the layout, so the editor reaches down to the bottom until
    // the bar is shown.
    m_statusBar->hide();
    layout->addWidget(m_statusBar);
}

void TopicPanel::placeFindPanel(FindPanel *panel)
{
    // count() is the index just past the last item, so the panel goes in after the stretched
    // title.
    panel->moveTo(m_titleLayout, m_titleLayout->count());
}

void TopicPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sent for a change in the panel's own size. When the notice bar or the results list appears
    // inside an unchanged panel, the editor shrinks but no signal goes out.
    emit resized();
}
