#pragma once

#include "storage/ui/busycursor.h"

#include <QString>

#include <functional>
#include <optional>

class LoadingInput;

// A load or a save long enough to be noticed, as the window shows it while it runs: the
// wait cursor, and how far the work has come for an observer (the window's title) to
// show. Work on a file too small to be noticed shows and reports nothing.
class WorkProgress
{
public:
    enum class Work { Loading, Saving };
    // `percent` runs from 0 to 100 while the work runs; -1 says it ended, however it
    // ended.
    using Observer = std::function<void(Work work, int percent)>;

    // `fileName` is the file the work reads or writes; `needed` false: no work at all.
    // A load given `input` lets the window in between its steps (see LoadingInput).
    WorkProgress(const Observer &observer, Work work, const QString &fileName,
                 bool needed = true, LoadingInput *input = nullptr);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    bool reporting() const { return m_observer != nullptr; }
    // The window the work lets in between its steps; none: the window waits.
    LoadingInput *input() const { return m_input; }
    // The work has come to `percent`; only whole steps forward are passed on.
    void report(int percent);
    // `done` of `total` of the stretch of the work that runs from `from` to `to` percent.
    void report(qint64 done, qint64 total, int from, int to);

private:
    std::optional<BusyCursor> m_cursor;
    const Observer *m_observer = nullptr;
    LoadingInput *m_input = nullptr;
    Work m_work = Work::Loading;
    int m_percent = -1;
};
