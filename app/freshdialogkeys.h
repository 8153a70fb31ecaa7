#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Keeps a question that pops up while the user types from taking the keys meant for the
// text: for its first moments, before anyone could have read it, the dialog drops every
// key. Lives as long as the dialog is open.
class FreshDialogKeys : public QObject
{
    Q_OBJECT

public:
    // About the shortest time in which a person notices a new window and reacts to it.
    static constexpr int GraceMs = 600;

    explicit FreshDialogKeys(QWidget *dialog);
    ~FreshDialogKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog = nullptr;
    QElapsedTimer m_shown;
};
