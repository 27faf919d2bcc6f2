#pragma once

#include <QMutex>
#include <QObject>

#include <deque>
#include <functional>

// Work that comes back to the main thread (a background read's result, a
// parsed answer) runs from this one queue, a few milliseconds per turn of the
// event loop: when a refresh brings hundreds of results at once, input,
// timers and paints still come between them.
class MainQueue : public QObject
{
    Q_OBJECT

public:
    // How long one turn may run queued work before it yields.
    static constexpr int budgetMilliseconds = 4;

    // The queue of the main thread; made on first use there.
    static MainQueue &instance();
    // From any thread; the job runs on the main thread, after those before it.
    void post(std::function<void()> job);

private:
    MainQueue() = default;
    void drain();

    QMutex m_mutex;
    std::deque<std::function<void()>> m_jobs;
    bool m_drainPosted = false;
};
