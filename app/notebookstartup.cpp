/*
 * Brings a notebook into the window in two steps, the load and then the first note, at the time
 * the When value picks. With InConstructor, windowBuilt() loads and the first windowShown() only
 * finishes. With WhenShown, the first windowShown() hands both steps to an AfterFirstPaint
 * callback. m_loaded tells windowShown() which of the two paths it is on.
 */
#include "app/notebookstartup.h"

#include "app/afterfirstpaint.h"
#include "app/frame/titleprogress.h"
#include "storage/ui/loadinginput.h"

#include <QWidget>

NotebookStartup::NotebookStartup(QWidget *window, QAbstractScrollArea *text, When when,
                                 TitleProgress *progress, Steps steps)
    : QObject(window)
    , m_window(window)
    , m_text(text)
    , m_when(when)
    , m_progress(progress)
    , m_steps(std::move(steps))
{
}

void NotebookStartup::windowBuilt()
{
    if (m_when == When::InConstructor)
        loadNow();
}

void NotebookStartup::windowShown()
{
    if (m_shownOnce)
        return;
    // Set before the load, which lets events in: a second show event meanwhile must not start
    // another.
    m_shownOnce = true;
    if (m_loaded) {
        finishStart();
        return;
    }
    m_progress->show(WorkProgress::Work::Loading, 0);
    new AfterFirstPaint(m_window, [this] {
        // A window closed before it got here has nothing to show the notebook in.
        if (!m_window->isVisible())
            return;
        LoadingInput input(m_text, m_steps.firstLines);
        loadNow(&input);
        m_progress->show(WorkProgress::Work::Loading, -1);
        finishStart();
        input.release();
    });
}

void NotebookStartup::loadNow(LoadingInput *input)
{
    m_loaded = true;
    m_steps.load(input);
}

void NotebookStartup::finishStart()
{
    m_steps.firstNote();
    // Set before the signal, so a slot that calls notebookShown() already gets true.
    m_notebookShown = true;
    emit firstNoteShown();
}
