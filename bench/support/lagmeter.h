#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the main thread's event loop took beyond a 1 ms tick.
class LagMeter
{
public:
    LagMeter();
    void start();
    // The worst lateness since start, in milliseconds.
    double stop();

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_worstMs = 0;
};
