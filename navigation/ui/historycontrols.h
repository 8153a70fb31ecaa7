#pragma once

#include "navigation/history.h"

#include <QObject>

class HintForm;
class Navigator;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// The history as the user meets it: the back and forward arrows with their hover
// hints, the two menu commands, and the click on the section title that returns to
// the start of the current place.
class HistoryControls : public QObject
{
    Q_OBJECT

public:
    struct Widgets
    {
        QToolButton *sbHistPrior = nullptr;
        QToolButton *sbHistNext = nullptr;
        QLabel *lblNoteTitle = nullptr;
        QPlainTextEdit *memText = nullptr;
        QWidget *window = nullptr; // takes the focus back after a hint
    };

    HistoryControls(const Widgets &widgets, Navigator *navigator, QObject *parent = nullptr);
    ~HistoryControls() override;

    // Records `current` as the newest place and gives it the recorded form.
    void AddToHist(TLink &current);
    // Follows the entry at the position without recording.
    void RunFromHist();
    void sbHistPriorClick();
    void sbHistNextClick();
    // The menu commands: a step, then the hint hidden.
    void mmiHistPriorClick();
    void mmiHistNextClick();
    // Caret to the start of the text, then the current place followed again.
    void lblNoteTitleClick();
    // A loaded notebook starts without history.
    void clear();

    const History &history() const { return m_history; }
    HintForm *FormHint() const { return m_hint; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stepBack();
    void stepForward();
    void sbHistPriorMouseEnter();
    void sbHistNextMouseEnter();
    void ShowHistHint(QToolButton *button, const QString &label);
    void ShowHistBttn();

    Widgets m_widgets;
    Navigator *m_navigator = nullptr;
    History m_history;
    HintForm *m_hint = nullptr;
    QString m_histHintPrefix;
};
