#include "framemeter.h"

#include <QEvent>
#include <QQuickWindow>

#include <utility>

FrameMeter::FrameMeter(QQuickWindow *window, std::function<bool()> still)
    : m_window(window), m_still(std::move(still))
{
    window->installEventFilter(this);
    const auto step = [&](auto signal, double FrameTimes::*part) {
        m_steps.push_back(QObject::connect(window, signal, this, [this, part] {
            if (m_clock.isValid())
                m_current.*part = lap();
        }, Qt::DirectConnection));
    };
    step(&QQuickWindow::afterAnimating, &FrameTimes::polishMs);
    step(&QQuickWindow::afterSynchronizing, &FrameTimes::syncMs);
    step(&QQuickWindow::afterRendering, &FrameTimes::renderMs);
    m_steps.push_back(QObject::connect(window, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_clock.isValid())
            return;
        m_current.flushMs = lap();
        m_frames.push_back(m_current);
        m_clock.invalidate();
    }, Qt::DirectConnection));
}

FrameMeter::~FrameMeter()
{
    m_window->removeEventFilter(this);
    for (const QMetaObject::Connection &connection : m_steps)
        QObject::disconnect(connection);
}

// The render loop draws a frame when it handles one of these events.
bool FrameMeter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) {
        m_current = {};
        m_current.still = m_still && m_still();
        m_clock.start();
    }
    return QObject::eventFilter(watched, event);
}

double FrameMeter::lap()
{
    const double ms = m_clock.nsecsElapsed() / 1e6;
    m_clock.restart();
    return ms;
}
