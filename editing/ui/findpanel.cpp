#include "editing/ui/findpanel.h"

#include "editing/ui/findinmemo.h"
#include "storage/ui/barbutton.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace {

constexpr int PanelWidth = 118;
constexpr int PanelHeight = 25; // the title bar's height
constexpr int ButtonWidth = 20;
constexpr int ButtonHeight = 21;
constexpr int FreeRight = 8;
constexpr int FreeBelow = 4;
constexpr int ButtonFontPixels = 11;

} // namespace

FindPanel::FindPanel(QPlainTextEdit *memo, NotebookDocument &notebook, QWidget *parent)
    : QWidget(parent)
    , m_memo(memo)
    , m_notebook(notebook)
    , m_field(new QLineEdit(this))
    , m_hideButton(new BarButton(this))
{
    setObjectName(QStringLiteral("pnlFind"));
    setFixedSize(PanelWidth, PanelHeight);

    m_field->setObjectName(QStringLiteral("edtFind"));
    m_field->setFixedHeight(ButtonHeight);
    m_field->installEventFilter(this);

    m_hideButton->setObjectName(QStringLiteral("sbHideFind"));
    m_hideButton->setText(QStringLiteral("x"));
    m_hideButton->setAutoRaise(true);
    m_hideButton->setFocusPolicy(Qt::NoFocus);
    m_hideButton->setFixedSize(ButtonWidth, ButtonHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(ButtonFontPixels);
    m_hideButton->setFont(font);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, FreeRight, FreeBelow);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    layout->addWidget(m_hideButton);

    connect(m_field, &QLineEdit::textChanged, this, &FindPanel::searchAsYouType);
    connect(m_hideButton, &QToolButton::clicked, this, &FindPanel::hidePanel);

    setVisible(false);
}

const QString &FindPanel::searchText() const
{
    return m_searchText;
}

QLineEdit *FindPanel::field() const
{
    return m_field;
}

bool FindPanel::isOpen() const
{
    return m_open;
}

void FindPanel::moveTo(QBoxLayout *layout, int index)
{
    layout->insertWidget(index, this);
    // A widget given a new parent is hidden; show it again only when it was open.
    setVisible(m_open);
}

void FindPanel::find()
{
    if (m_memo->textCursor().hasSelection()) {
        m_searchText = selectedText();
        m_field->setText(m_searchText);
    }
    m_open = true;
    setVisible(true);
    if (!m_searchText.isEmpty())
        findAfterCaret(m_searchText);
    m_field->end(false);
    m_field->setFocus();
}

void FindPanel::findNext()
{
    if (m_memo->textCursor().hasSelection())
        findAfterCaret(selectedText());
    else if (m_searchText.isEmpty())
        find();
    else
        findAfterCaret(m_searchText);
}

void FindPanel::hidePanel()
{
    m_open = false;
    setVisible(false);
    m_memo->setFocus();
}

bool FindPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Escape belongs to the field while it has the focus, whatever the window binds.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            event->accept();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            hidePanel();
            return true;
        }
        break;
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            findAfterCaret(m_field->text());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FindPanel::searchAsYouType(const QString &text)
{
    m_searchText = text;
    // From the start of the current match, so each added letter extends it in place.
    FindInMemo(m_memo, m_notebook, m_searchText, caretPosition());
}

void FindPanel::findAfterCaret(QStringView text)
{
    // FindInMemo leaves a failed search one character after the caret, where it began;
    // a find command that finds nothing should not move the caret at all.
    const int caret = caretPosition();
    if (!FindInMemo(m_memo, m_notebook, text, caret + 1)) {
        QTextCursor cursor = m_memo->textCursor();
        cursor.setPosition(caret);
        m_memo->setTextCursor(cursor);
    }
}

QString FindPanel::selectedText() const
{
    // From the notebook text, which keeps hard spaces and line breaks as they are.
    const QTextCursor cursor = m_memo->textCursor();
    return m_notebook.text()
        .text()
        .mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

int FindPanel::caretPosition() const
{
    return m_memo->textCursor().selectionStart();
}
