#pragma once

#include <QString>

// Opens a script in a new window of the desktop's terminal emulator: the first
// of x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal and xterm
// found on PATH. False when there is none; whether the window opens is not
// observed.
bool openInTerminal(const QString &scriptPath);
