#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private Xorg server on the dummy video driver, for tests that need real
// RandR outputs (Xvfb has one output, so Qt sees one screen). The driver has
// sixteen outputs; the first is on at start, xrandr turns on the others.
class XorgDummyServer
{
public:
    ~XorgDummyServer();

    // False when Xorg or its dummy driver is missing, or the server does not
    // come up in time (Xorg may refuse users who are not at the console).
    bool start(const QSize &virtualSize);
    // The display name, such as ":3"; empty until started.
    QString display() const { return m_display; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_display;
};
