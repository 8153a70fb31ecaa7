#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The find panel `pnlFind`: the search field and its hide button. Hidden until used;
// it lives in the title bar, or in the section title bar while the window is full
// screen.
class FindPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FindPanel(QWidget *parent = nullptr);

    QLineEdit *edtFind() const { return m_edit; }
    QToolButton *sbHideFind() const { return m_hide; }

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_hide = nullptr;
};
