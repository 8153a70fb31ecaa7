/*
 * Turns Unix signals and an early exit() into calls the program can act on. A signal handler may
 * do very little, so onSignal() just writes a byte to a pipe; the notifier on the read end then
 * calls readSignal() from the event loop, which emits ended(). The exit hook runs separately,
 * through atexit(). Handlers of both kinds get no object pointer, so the pipe and the hook are
 * shared by the whole process.
 */
#include "app/sessionend.h"

#include <QSocketNotifier>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The write end takes the signal's number in the handler (write() is safe there);
// the read end wakes the event loop.
int signalPipe[2] = {-1, -1};
std::function<void()> exitHook;

#ifdef Q_OS_UNIX
void onSignal(int number)
{
    const char byte = char(number);
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}
#endif

void runExitHook()
{
    // Taken out first: the hook runs once, even if it ends in exit() itself.
    const std::function<void()> hook = std::move(exitHook);
    exitHook = nullptr;
    if (hook)
        hook();
}

} // namespace

SessionEnd::SessionEnd(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    // Made once and never closed, so a later SessionEnd reuses the pipe. Started programs do not
    // inherit it, and a full pipe cannot block the handler.
    if (signalPipe[0] < 0 && ::pipe(signalPipe) == 0) {
        for (const int end : signalPipe)
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    if (signalPipe[0] >= 0) {
        m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignal);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : {SIGTERM, SIGHUP, SIGINT})
            sigaction(number, &action, nullptr);
    }
#endif
    // The static registers the function once per process, however many objects are made.
    static const bool registered = std::atexit(runExitHook) == 0;
    (void)registered;
}

SessionEnd::~SessionEnd()
{
    disarm();
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
#endif
}

void SessionEnd::setExitHook(std::function<void()> hook)
{
    exitHook = std::move(hook);
}

void SessionEnd::disarm()
{
    exitHook = nullptr;
}

void SessionEnd::readSignal()
{
#ifdef Q_OS_UNIX
    // One byte per call is enough: the notifier fires again while more signals wait in the pipe.
    char byte = 0;
    if (::read(signalPipe[0], &byte, 1) == 1)
        emit ended(int(byte));
#endif
}
