#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <vector>

class QQuickWindow;

// How long one frame took on the main thread, in milliseconds, by the render
// loop's steps: the items' polish (layouts, list delegates made), the scene
// graph's synchronisation with the items (where painted pictures are made),
// the software renderer's painting and the flush to the window.
struct FrameTimes {
    double polishMs = 0;
    double syncMs = 0;
    double renderMs = 0;
    double flushMs = 0;
    // Nothing on screen moved in this frame.
    bool still = false;

    double totalMs() const { return polishMs + syncMs + renderMs + flushMs; }
};

// How long each frame of a window takes to draw, from the request the render
// loop answers (an update request or an expose) to the frame presented, in
// order; `still`, if given, tells as each frame starts whether anything moves.
class FrameMeter : public QObject
{
public:
    explicit FrameMeter(QQuickWindow *window, std::function<bool()> still = {});
    ~FrameMeter() override;
    FrameMeter(const FrameMeter &) = delete;
    FrameMeter &operator=(const FrameMeter &) = delete;

    const std::vector<FrameTimes> &frames() const { return m_frames; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The time since the last mark, and a new mark.
    double lap();

    QQuickWindow *m_window;
    std::function<bool()> m_still;
    QElapsedTimer m_clock;
    FrameTimes m_current;
    std::vector<FrameTimes> m_frames;
    std::vector<QMetaObject::Connection> m_steps;
};
