#pragma once

#include "editing/ui/notebookeditor.h"

#include <QWidget>

class FindPanel;
class NotebookDocument;
class NoticeBar;
class QHBoxLayout;
class QLabel;
class QToolButton;
class ResultsPanel;

// The text column `pnlTopic`: the section title row with the history arrows, the
// section title and the hint, the notice bar, and below them the notebook editor `memText`.
class TopicPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TopicPanel(QWidget *parent = nullptr);

    QWidget *pnlTopicTitle() const { return m_titleRow; }
    QToolButton *sbHistPrior() const { return m_histPrior; }
    QToolButton *sbHistNext() const { return m_histNext; }
    QLabel *lblNoteTitle() const { return m_noteTitle; }
    QLabel *lblHint() const { return m_hint; }
    NotebookEditor *memText() const { return m_editor; }
    // The editor's document, with the views of its text that follow its edits.
    NotebookDocument *notebook() const { return m_notebook; }
    NoticeBar *pnlNotice() const { return m_notice; }
    QWidget *pnlStB() const { return m_statusBar; }
    ResultsPanel *pnlResults() const { return m_results; }

    // Takes the find panel into the title row, at its right end.
    void placeFindPanel(FindPanel *panel);

signals:
    // The text area changed its size (`pnlTopicResize`).
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_titleRow = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QToolButton *m_histPrior = nullptr;
    QToolButton *m_histNext = nullptr;
    QLabel *m_noteTitle = nullptr;
    QLabel *m_hint = nullptr;
    NoticeBar *m_notice = nullptr;
    NotebookEditor *m_editor = nullptr;
    NotebookDocument *m_notebook = nullptr;
    QWidget *m_statusBar = nullptr;
    ResultsPanel *m_results = nullptr;
};
