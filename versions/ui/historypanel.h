#pragma once

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The version history under the editor: the recorded versions newest first, and the
// current section's text in the chosen version beside its text now, the lines that differ
// marked on both sides. Up and Down move in the list, Escape closes the panel. It reports
// what the user wants; its controller does it.
class HistoryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryPanel(QWidget *parent = nullptr);

    // Shows the panel with the list focused.
    void open();
    // Hides the panel and reports it.
    void close();

    void setModel(QAbstractItemModel *model);
    void setCount(const QString &text);
    void setCurrentRow(int row);
    int currentRow() const;

    // The section's text then and now, with the lines to mark on each side, and what the
    // comparison says. `exists` false: the section did not exist then, nothing to restore.
    void showSection(const QString &status, bool exists, const QString &then,
                     const QList<bool> &thenMarks, const QString &now,
                     const QList<bool> &nowMarks);

    QListView *lstVersions() const { return m_list; }
    QPlainTextEdit *memThen() const { return m_then; }
    QPlainTextEdit *memNow() const { return m_now; }
    QLabel *lblSectionStatus() const { return m_status; }
    QPushButton *sbRestoreSection() const { return m_restore; }
    QPushButton *sbSaveVersionCopy() const { return m_copy; }

signals:
    void currentRowChanged(int row);
    void restoreRequested();
    void copyRequested();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_copy = nullptr;
    QToolButton *m_close = nullptr;
    QListView *m_list = nullptr;
    QPlainTextEdit *m_then = nullptr;
    QPlainTextEdit *m_now = nullptr;
};
