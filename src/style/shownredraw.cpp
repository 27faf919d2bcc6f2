#include "shownredraw.h"

#include <utility>

ShownRedraw::ShownRedraw(std::function<void()> redraw, int interval, QObject *parent)
    : QObject(parent)
    , m_redraw(std::move(redraw))
{
    connect(&m_timer, &QTimer::timeout, this, [this] { m_redraw(); });
    setInterval(interval);
}

void ShownRedraw::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!m_shown) {
        m_timer.stop();
        return;
    }
    // Relative texts have aged while away.
    if (std::exchange(m_stale, false) || m_timer.interval() > 0)
        m_redraw();
    if (m_timer.interval() > 0)
        m_timer.start();
}

void ShownRedraw::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
    if (m_shown && milliseconds > 0)
        m_timer.start();
    else
        m_timer.stop();
}

void ShownRedraw::request()
{
    if (m_shown)
        m_redraw();
    else
        m_stale = true;
}
