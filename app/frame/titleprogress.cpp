/*
 * Swaps the window's title for a progress or syncing text and puts the earlier one back
 * afterwards. show() takes the usual title from the bar when work starts, and showSyncing() edits
 * that stored title while work runs, so the two can overlap. Both write through setTitle(), which
 * keeps bar and window alike.
 */
#include "app/frame/titleprogress.h"

#include "app/frame/titlebar.h"
#include "app/uitexts.h"

#include <QLabel>
#include <QWidget>

TitleProgress::TitleProgress(QWidget *window, TitleBar *bar)
    : m_window(window)
    , m_bar(bar)
{
}

void TitleProgress::show(WorkProgress::Work work, int percent)
{
    if (percent < 0) {
        if (m_running)
            setTitle(m_usualTitle);
        m_running = false;
        return;
    }
    if (!m_running) {
        m_usualTitle = m_bar->lblApplTitle()->text();
    } else if (percent < m_shownPercent + SmallestStep) {
        // Each painting of the title costs the work time; twenty steps say enough.
        return;
    }
    m_running = true;
    // Steps count from the last painted value: after 10, a 14 is skipped and a 15 is painted.
    m_shownPercent = percent;
    const QString form = work == WorkProgress::Work::Loading ? UiText::LoadingTitle()
                                                             : UiText::SavingTitle();
    setTitle(form.arg(m_usualTitle).arg(percent));
}

void TitleProgress::showSyncing(bool syncing)
{
    // A repeated true would store the syncing text itself as the title to go back to.
    if (syncing == m_syncing)
        return;
    m_syncing = syncing;
    // While a load or a save shows its progress, the title it goes back to changes.
    QString &usual = m_running ? m_usualTitle : m_shownTitle;
    if (!m_running)
        m_shownTitle = m_bar->lblApplTitle()->text();
    if (syncing) {
        m_titleBeforeSync = usual;
        usual = UiText::SyncingTitle().arg(m_titleBeforeSync);
    } else {
        usual = m_titleBeforeSync;
    }
    if (!m_running)
        setTitle(m_shownTitle);
}

void TitleProgress::setTitle(const QString &title)
{
    m_bar->setTitle(title);
    m_window->setWindowTitle(title);
    QLabel *label = m_bar->lblApplTitle();
    // repaint() draws at once, where update() would wait for the event loop.
    if (label->isVisible())
        label->repaint();
}
