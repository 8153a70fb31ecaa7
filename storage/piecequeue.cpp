/*
 * One mutex guards all the state and one condition variable wakes both threads: push() sleeps
 * while the queue is full, take() while it is empty and unfinished.
 */
#include "storage/piecequeue.h"

bool PieceQueue::push(QString piece)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_cancelled || m_pieces.size() < m_maxWaiting; });
    if (m_cancelled)
        return false;
    m_pieces.push_back(std::move(piece));
    m_changed.notify_all();
    return true;
}

void PieceQueue::finish(bool whole)
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_whole = whole;
    m_changed.notify_all();
}

void PieceQueue::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    m_pieces.clear();
    m_changed.notify_all();
}

std::optional<QString> PieceQueue::take(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    // Once finished, an empty queue returns at once instead of waiting out the time; pieces still
    // queued are handed out first.
    m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                       [this] { return m_finished || !m_pieces.empty(); });
    if (m_pieces.empty())
        return std::nullopt;
    QString piece = std::move(m_pieces.front());
    m_pieces.pop_front();
    m_changed.notify_all();
    return piece;
}

bool PieceQueue::done() const
{
    const std::lock_guard lock(m_mutex);
    // finish() may come with two pieces still queued: this turns true only after both are taken,
    // or cancel() drops them.
    return m_finished && m_pieces.empty();
}

bool PieceQueue::whole() const
{
    const std::lock_guard lock(m_mutex);
    return m_whole;
}
