#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The new-item dialog: title, identifier, a live preview of the header line and its
// rule, and the note's first text. Made once and reused for every new note.
class LinkForm : public QDialog
{
    Q_OBJECT

public:
    explicit LinkForm(QWidget *parent = nullptr);

    // Empties the title and the text and proposes `identifier`, without warnings.
    void Prepare(const QString &identifier);

    QLineEdit *edtTitle() const { return m_title; }
    QLineEdit *edtId() const { return m_id; }
    QLabel *lblNoteHeader1() const { return m_header; }
    QLabel *lblUnderline() const { return m_underline; }
    QPlainTextEdit *memTopic() const { return m_text; }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnCancel() const { return m_cancel; }

    static constexpr int ClientWidth = 486;
    static constexpr int ClientHeight = 247;

signals:
    // The user left both the identifier and the title empty.
    void noIdentifierNorTitle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updatePreview();

    QLineEdit *m_title = nullptr;
    QLineEdit *m_id = nullptr;
    QLabel *m_header = nullptr;
    QLabel *m_underline = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_quiet = false; // the fields are being filled by the program
};
