/*
 * Builds the new-note dialog and keeps its header label in step with the title and identifier
 * being typed. A change in either field runs updatePreview, which normalises copies of both and
 * shows the resulting header line. The form is reused, so Prepare has to run before each showing
 * to clear out the last note.
 */
#include "editing/ui/linkform.h"

#include "editing/newnote.h"
#include "text/notebooktext.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

LinkForm::LinkForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLink"));
    setWindowTitle(QStringLiteral(u"Nová téma"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("edtTitle"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("edtId"));
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblNoteHeader1"));
    // Typed text such as "<b>" must show as it is and not be taken for rich text.
    m_header->setTextFormat(Qt::PlainText);
    m_underline = new QLabel(NotebookText::RuleLine(), this);
    m_underline->setObjectName(QStringLiteral("lblUnderline"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memTopic"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    int row = 0;
    fields->addWidget(new QLabel(QStringLiteral(u"Názov odkazu"), this), row, 0);
    fields->addWidget(m_title, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral(u"Id poznámky"), this), row, 0);
    fields->addWidget(m_id, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral(u"Hlavička poznámky"), this), row, 0);
    fields->addWidget(m_header, row++, 1);
    fields->addWidget(m_underline, row++, 1);
    fields->setColumnStretch(1, 1);

    layout->addWidget(new QLabel(QStringLiteral(u"Text poznámky"), this));
    layout->addWidget(m_text, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_title, &QLineEdit::textChanged, this, &LinkForm::updatePreview);
    connect(m_id, &QLineEdit::textChanged, this, &LinkForm::updatePreview);
}

void LinkForm::Prepare(const QString &identifier)
{
    // Each change below sends textChanged and so runs updatePreview, at a moment when both fields
    // may be empty; the flag keeps that from raising the signal.
    m_quiet = true;
    m_id->setText(identifier);
    m_title->clear();
    m_text->clear();
    m_quiet = false;
    // Needed even after the changes above: a field set to the text it already holds sends no
    // textChanged.
    updatePreview();
}

void LinkForm::updatePreview()
{
    QString identifier = m_id->text();
    QString title = m_title->text();
    // The normalising call stands first in the condition so that it also runs while the form is
    // hidden or being filled; the header below uses its results. The fields keep what the user
    // typed.
    if (!NewNote::NormalizeIdTitle(identifier, title) && !m_quiet && isVisible())
        emit noIdentifierNorTitle();
    m_header->setText(NewNote::HeaderLine(identifier, title));
}

void LinkForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the form at each showing: in a free area of 1920 x 1040 at the origin, (959, 519)
    // less (242, 123) puts it at (717, 396).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_title->setCursorPosition(0);
    const int proposed = int(m_id->text().size());
    // Selects as many characters of the title as the identifier has, at most the whole title: a
    // three-character identifier selects the first three. After Prepare alone the title is empty
    // and nothing is selected.
    if (proposed > 0 && !m_title->text().isEmpty())
        m_title->setSelection(0, std::min(proposed, int(m_title->text().size())));
    m_title->setFocus();
}
