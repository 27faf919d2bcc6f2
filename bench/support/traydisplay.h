#pragma once

#include "x11windows.h"
#include "xvfbserver.h"

#include <QProcess>

#include <functional>

// A private X server (Xvfb) with a tray host (trayer) in the top right
// corner, as a user's desktop has one; this process and its children use it.
class TrayDisplay
{
public:
    ~TrayDisplay();

    // Prints why and returns false when either does not come up.
    bool start();
    const X11Windows &windows() const { return m_x11; }

private:
    XvfbServer m_xvfb;
    X11Windows m_x11;
    QProcess m_trayer;
};

// Polls without an event loop until `condition` holds; false past the time-out.
bool pollUntil(const std::function<bool()> &condition, int timeoutMs = 20000);
