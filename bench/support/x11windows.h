#pragma once

#include <QRect>

#include <functional>
#include <optional>

#include <sys/types.h>

struct xcb_connection_t;

// What another program shows on an X server, seen from outside as a user or a
// tray host would: the viewable windows of a process, by _NET_WM_PID.
class X11Windows
{
public:
    ~X11Windows();

    bool connect(const QString &display);
    // The first viewable window of the process whose size passes `wanted`,
    // in root coordinates.
    std::optional<QRect> find(pid_t pid, const std::function<bool(QSize)> &wanted) const;
    // Whether a tray host owns the system tray selection of screen 0.
    bool hasTrayHost() const;

private:
    std::optional<QRect> findBelow(unsigned window, pid_t pid, const std::function<bool(QSize)> &wanted) const;

    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_pidAtom = 0;
};
