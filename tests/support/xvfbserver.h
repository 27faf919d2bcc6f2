#pragma once

#include <QProcess>
#include <QString>

// A private X server for one test executable. Xvfb picks a free display
// itself and reports it once it accepts clients, so parallel tests never
// collide. Start it before the application object so Qt can connect to it.
class XvfbServer
{
public:
    ~XvfbServer();

    // False when Xvfb is missing or does not come up in time.
    bool start();
    // The display name, such as ":3"; empty until started.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};
