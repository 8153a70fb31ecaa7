#pragma once

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

// The wait cursor over the program's windows while a long piece of work runs: shown
// for as long as the object lives, when the file the work reads or writes is large
// enough for the work to be noticed.
class BusyCursor
{
public:
    // About half a second of loading or saving on an ordinary machine.
    static constexpr qint64 NoticeableBytes = 8 * 1024 * 1024;

    // `shape` Qt::BusyCursor: the window still takes some input meanwhile.
    explicit BusyCursor(const QString &fileName, bool needed = true,
                        Qt::CursorShape shape = Qt::WaitCursor)
        : m_shown(needed && QFileInfo(fileName).size() >= NoticeableBytes)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(shape);
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    bool shown() const { return m_shown; }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_shown = false;
};
