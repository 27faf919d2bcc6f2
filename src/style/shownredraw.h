#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps a view up to date while it is on screen: its repeating redraw of
// relative texts and its redraw at each change it follows. Off screen nothing
// runs; a view that comes back is brought up to date at once.
class ShownRedraw : public QObject
{
    Q_OBJECT

public:
    // `interval` 0: no repeating redraw.
    ShownRedraw(std::function<void()> redraw, int interval, QObject *parent);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);
    // A change to draw: now while shown, else when shown again.
    Q_SLOT void request();

private:
    std::function<void()> m_redraw;
    QTimer m_timer;
    bool m_shown = true;
    bool m_stale = false;
};
