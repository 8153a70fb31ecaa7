/*
 * Shows a wait cursor while a piece of work runs and, if there is an observer and the cursor was
 * shown, sends it rising percentages from 0, then -1 from the destructor.
 */
#include "storage/ui/workprogress.h"

#include <algorithm>

WorkProgress::WorkProgress(const Observer &observer, Work work, const QString &fileName,
                           bool needed, LoadingInput *input)
    : m_work(work)
{
    if (!needed)
        return;
    m_input = input;
    m_cursor.emplace(fileName, true, input ? Qt::BusyCursor : Qt::WaitCursor);
    if (observer && m_cursor->shown()) {
        m_observer = &observer;
        report(0);
    }
}

WorkProgress::~WorkProgress()
{
    if (m_observer)
        (*m_observer)(m_work, -1);
}

void WorkProgress::report(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (!m_observer || percent <= m_percent)
        return;
    m_percent = percent;
    (*m_observer)(m_work, percent);
}

void WorkProgress::report(qint64 done, qint64 total, int from, int to)
{
    // With 50 of 200 done between 20 and 60, this reports 20 + 40 * 50 / 200 = 30.
    if (total > 0)
        report(from + int((to - from) * std::clamp<qint64>(done, 0, total) / total));
}
