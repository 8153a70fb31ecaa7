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
    m_shownPercent = percent;
    const QString form = work == WorkProgress::Work::Loading ? UiText::LoadingTitle()
                                                             : UiText::SavingTitle();
    setTitle(form.arg(m_usualTitle).arg(percent));
}

void TitleProgress::showSyncing(bool syncing)
{
    if (syncing == m_syncing)
        return;
    m_syncing = syncing;
    if (syncing) {
        m_titleBeforeSync = m_bar->lblApplTitle()->text();
        setTitle(UiText::SyncingTitle().arg(m_titleBeforeSync));
    } else {
        setTitle(m_titleBeforeSync);
    }
}

void TitleProgress::setTitle(const QString &title)
{
    m_bar->setTitle(title);
    m_window->setWindowTitle(title);
    QLabel *label = m_bar->lblApplTitle();
    if (label->isVisible())
        label->repaint();
}
