#pragma once

#include <QObject>

#include <functional>

class LoadingInput;
class QAbstractScrollArea;
class QWidget;
class TitleProgress;

// When the notebook goes into the window: while the window is made, or once it is first
// on the screen. The later start shows the window at once, with the load's progress in
// its title, and the text is laid out for the editor's final width only; the window is
// let in while the notebook loads, showing the text's first lines at once (see
// LoadingInput). Either way the first note is shown once, when both the window is on the
// screen and the notebook is in.
class NotebookStartup : public QObject
{
    Q_OBJECT

public:
    enum class When { InConstructor, WhenShown };

    struct Steps
    {
        // Puts the notebook into the window, letting `input` in when there is one.
        std::function<void(LoadingInput *input)> load;
        // Shows its first note, once the window is on the screen.
        std::function<void()> firstNote;
        // Shows the text's first lines, all the load has put in yet, where the first
        // note will be.
        std::function<void()> firstLines;
    };

    // `text` is the window's text, which scrolls while the notebook loads.
    NotebookStartup(QWidget *window, QAbstractScrollArea *text, When when,
                    TitleProgress *progress, Steps steps);

    // The window is built: a start in the constructor loads now.
    void windowBuilt();
    // The window's show event; only the first one counts.
    void windowShown();

    bool notebookShown() const { return m_notebookShown; }
    // The window's title, which shows how far long work has come.
    TitleProgress *titleProgress() const { return m_progress; }

signals:
    void firstNoteShown();

private:
    void loadNow(LoadingInput *input = nullptr);
    void finishStart();

    QWidget *m_window = nullptr;
    QAbstractScrollArea *m_text = nullptr;
    When m_when = When::InConstructor;
    TitleProgress *m_progress = nullptr;
    Steps m_steps;
    bool m_loaded = false;
    bool m_shownOnce = false;
    bool m_notebookShown = false;
};
