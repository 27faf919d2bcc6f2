#include "background.h"
#include "mainqueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>

class TestMainQueue : public QObject
{
    Q_OBJECT

private slots:
    // Jobs posted from any thread run on the main thread, in the order posted.
    void runsJobsInOrderOnTheMainThread()
    {
        QList<int> order;
        QList<QThread *> threads;
        const auto job = [&](int i) {
            return [&, i] {
                order.append(i);
                threads.append(QThread::currentThread());
            };
        };
        for (int i = 0; i < 3; ++i)
            MainQueue::instance().post(job(i));
        const std::unique_ptr<QThread> poster(QThread::create([&] { MainQueue::instance().post(job(3)); }));
        poster->start();
        QVERIFY(poster->wait(10000));
        QTRY_COMPARE(order, (QList<int>{0, 1, 2, 3}));
        for (QThread *thread : std::as_const(threads))
            QCOMPARE(thread, QCoreApplication::instance()->thread());
    }

    // What a job queues waits for a later turn: an event posted meanwhile
    // comes first, so work that follows many changes runs once after them.
    void queuedByAJobWaitsForTheNextTurn()
    {
        QStringList order;
        QObject receiver;
        MainQueue::instance().post([&] {
            order.append("job");
            MainQueue::instance().post([&] { order.append("queued by the job"); });
            QMetaObject::invokeMethod(&receiver, [&] { order.append("posted event"); }, Qt::QueuedConnection);
        });
        QTRY_COMPARE(order.size(), 3);
        QCOMPARE(order, (QStringList{"job", "posted event", "queued by the job"}));
    }

    // A burst of work longer than one turn's budget lets the event loop turn
    // between its jobs: a timer that falls due meanwhile fires before the end.
    void aLongBurstLetsTheLoopTurn()
    {
        constexpr int jobs = 40;
        int ran = 0;
        int ranWhenTheTimerFired = -1;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [&] { ranWhenTheTimerFired = ran; });
        timer.start(1);
        for (int i = 0; i < jobs; ++i) {
            MainQueue::instance().post([&] {
                // Half a millisecond of work each, 20 ms in all.
                QElapsedTimer working;
                working.start();
                while (working.nsecsElapsed() < 500'000) {
                }
                ++ran;
            });
        }
        QTRY_COMPARE(ran, jobs);
        QVERIFY2(ranWhenTheTimerFired > 0 && ranWhenTheTimerFired < jobs, qPrintable(QString::number(ranWhenTheTimerFired)));
    }

    // A blocking call runs on another thread; the coroutine goes on on the
    // main thread with its result.
    void backgroundCallResumesOnTheMainThread()
    {
        QThread *caller = nullptr;
        QThread *resumedOn = nullptr;
        auto task = [&]() -> QCoro::Task<QString> {
            auto call = inBackground([&] {
                caller = QThread::currentThread();
                return QStringLiteral("read");
            });
            QString value = co_await call;
            resumedOn = QThread::currentThread();
            co_return value;
        };
        QCOMPARE(QCoro::waitFor(task()), "read");
        QVERIFY(caller && caller != QCoreApplication::instance()->thread());
        QCOMPARE(resumedOn, QCoreApplication::instance()->thread());
    }
};

QTEST_GUILESS_MAIN(TestMainQueue)

#include "tst_mainqueue.moc"
