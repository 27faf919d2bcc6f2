#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

#include <vector>

class QQuickWindow;

// How long each frame of a window takes to draw: from the scene graph's
// synchronisation with the items (where pictures are painted) to the frame
// presented, in milliseconds, in order.
class FrameMeter
{
public:
    explicit FrameMeter(QQuickWindow *window);
    ~FrameMeter();
    FrameMeter(const FrameMeter &) = delete;
    FrameMeter &operator=(const FrameMeter &) = delete;

    const std::vector<double> &frames() const { return m_frames; }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_frames;
    QMetaObject::Connection m_begun;
    QMetaObject::Connection m_shown;
};
