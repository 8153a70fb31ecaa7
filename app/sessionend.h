#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends of the session the user did not ask for in the window: SIGTERM, SIGHUP and SIGINT
// arrive as the signal ended() on the user-interface thread; and when the toolkit ends
// the program itself (it calls exit() once the display connection is lost), the hook set
// by setExitHook() still runs, at that exit, while the window's data is whole.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

    // Runs `hook` if the program exits before disarm(); one at a time.
    void setExitHook(std::function<void()> hook);
    // The program ends normally from here on: the exit hook is not run.
    void disarm();

signals:
    void ended(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
