#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;
class ResultsModel;

// The results list under the editor, shared by the commands that list places of the
// notebook: a caption, a field for the text to look for (when the command takes one),
// the count, and the rows. Up and Down move, Enter or a click follows a row, Escape
// closes the panel. It reports what the user wants; its controller does it.
class ResultsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsPanel(QWidget *parent = nullptr);

    // Shows the panel for a command: its caption, and the query field with `query`
    // when `withQuery`, which then has the focus (otherwise the list has it).
    void open(const QString &caption, bool withQuery, const QString &query = {});
    // Hides the panel and reports it.
    void close();

    void setModel(ResultsModel *model);
    void setStatus(const QString &text);
    void setCurrentRow(int row);
    int currentRow() const;

    QLineEdit *edtResults() const { return m_query; }
    QListView *lstResults() const { return m_list; }
    QLabel *lblResultsCount() const { return m_count; }
    QLabel *lblResultsCaption() const { return m_caption; }

signals:
    void queryChanged(const QString &query);
    void rowActivated(int row);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The labels take their ink from the background the panel stands on.
    void showEvent(QShowEvent *event) override;

private:
    void activateCurrent();

    QLabel *m_caption = nullptr;
    QLineEdit *m_query = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_close = nullptr;
    QListView *m_list = nullptr;
};
