#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// Pieces of a text handed in order from the thread that makes them to the one that takes
// them. The maker waits while a few pieces wait to be taken, so the pieces held at once
// stay few however fast it is.
class PieceQueue
{
public:
    explicit PieceQueue(std::size_t maxWaiting = 4)
        : m_maxWaiting(maxWaiting)
    {
    }

    // Hands `piece` over, once there is room; false when the taker wants no more.
    bool push(QString piece);
    // No more pieces come; `whole` false: those handed over are not the whole text.
    void finish(bool whole);
    // The taker wants no more pieces: a waiting or later push returns false.
    void cancel();

    // The next piece, waiting up to `milliseconds` for it; none when none came in time or
    // none will come.
    std::optional<QString> take(int milliseconds);
    // Every piece has been taken and no more come.
    bool done() const;
    // The pieces handed over were the whole text (known once done()).
    bool whole() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QString> m_pieces;
    const std::size_t m_maxWaiting;
    bool m_finished = false;
    bool m_whole = false;
    bool m_cancelled = false;
};
