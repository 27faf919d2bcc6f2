#pragma once

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

// Wake-ups of the main thread: each time its event loop comes back from
// waiting, counted for up to `seconds` (or until `stop` is called back), as
// wake-ups per minute.
inline double wakeupsPerMinute(int seconds, const std::function<void(const std::function<void()> &stop)> &watch = {})
{
    QEventLoop loop;
    int wakeups = 0;
    const auto counted = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                          &loop, [&] { ++wakeups; });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    if (watch)
        watch([&loop] { loop.quit(); });
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    QObject::disconnect(counted);
    // The loop's own first pass is no wake-up.
    return std::max(0, wakeups - 1) * 60.0 / (clock.nsecsElapsed() / 1e9);
}
