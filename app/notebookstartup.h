#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TitleProgress;

// When the notebook goes into the window: while the window is made, or once it is first
// on the screen. The later start shows the window at once, with the load's progress in
// its title, and the text is laid out for the editor's final width only. Either way the
// first note is shown once, when both the window is on the screen and the notebook is in.
class NotebookStartup : public QObject
{
    Q_OBJECT

public:
    enum class When { InConstructor, WhenShown };

    struct Steps
    {
        std::function<void()> load;      // puts the notebook into the window
        std::function<void()> firstNote; // shows its first note, once the window is on the screen
    };

    NotebookStartup(QWidget *window, When when, TitleProgress *progress, Steps steps);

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
    void loadNow();
    void finishStart();

    QWidget *m_window = nullptr;
    When m_when = When::InConstructor;
    TitleProgress *m_progress = nullptr;
    Steps m_steps;
    bool m_loaded = false;
    bool m_shownOnce = false;
    bool m_notebookShown = false;
};
