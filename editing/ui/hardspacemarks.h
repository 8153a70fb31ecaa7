#pragma once

#include <QWidget>

class QPlainTextEdit;

// Shows every hard space of the editor as a visible double low line, drawn over the
// text area while shown. The text itself keeps its hard spaces, so showing them costs
// no edit of a large notebook, keeps the undo history and changes nothing saved.
class HardSpaceMarks : public QWidget
{
    Q_OBJECT

public:
    explicit HardSpaceMarks(QPlainTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPlainTextEdit *m_editor = nullptr;
};
