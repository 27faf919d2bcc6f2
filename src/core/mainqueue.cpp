#include "mainqueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

MainQueue &MainQueue::instance()
{
    static MainQueue *queue = [] {
        auto *made = new MainQueue;
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *queue;
}

void MainQueue::post(std::function<void()> job)
{
    const QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    QMetaObject::invokeMethod(this, &MainQueue::drain, Qt::QueuedConnection);
}

void MainQueue::drain()
{
    QElapsedTimer turn;
    turn.start();
    // Only what was queued before this turn: work that a job asks for (a
    // view following many changes once) waits for the next one.
    size_t queued = 0;
    {
        const QMutexLocker lock(&m_mutex);
        queued = m_jobs.size();
    }
    for (;;) {
        std::function<void()> job;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_jobs.empty()) {
                m_drainPosted = false;
                return;
            }
            if (queued == 0 || turn.elapsed() >= budgetMilliseconds) {
                // Posted from inside the loop's own delivery, this runs on
                // the next turn, after what waits meanwhile.
                QMetaObject::invokeMethod(this, &MainQueue::drain, Qt::QueuedConnection);
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            --queued;
        }
        job();
    }
}
