#pragma once

#include "storage/ui/workprogress.h"

#include <QString>

class QWidget;
class TitleBar;

// The window's title while a long load or save runs: the usual title with what runs and
// how far it has come, "Tarn - Notepad (načítava sa 42 %)", and the usual title again
// once the work ends. The work holds the event loop, so the title is painted at once.
class TitleProgress
{
public:
    TitleProgress(QWidget *window, TitleBar *bar);

    // `percent` as WorkProgress reports it; -1 ends the work.
    void show(WorkProgress::Work work, int percent);
    bool running() const { return m_running; }
    // A sync runs aside, with no progress to tell: "Tarn - Notepad (synchronizuje sa)"
    // until it ends.
    void showSyncing(bool syncing);

private:
    static constexpr int SmallestStep = 5;

    void setTitle(const QString &title);

    QWidget *m_window = nullptr;
    TitleBar *m_bar = nullptr;
    QString m_usualTitle;
    bool m_running = false;
    bool m_syncing = false;
    QString m_titleBeforeSync;
    QString m_shownTitle;
    int m_shownPercent = 0;
};
