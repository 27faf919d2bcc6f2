#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// Chooses the Qt platform before the application object exists: X11 (through
// XWayland where both are there) so that the dock can be placed and the hot key
// grabbed, unless the user chose one; then the user's choice first and X11
// after it, where there is an X display. Without any display, says why instead.
struct DisplayChoice {
    std::optional<QString> platform; // the platforms for Qt to try in order, or leave as is
    std::optional<QString> error;    // one line for the user when nothing can be shown
};

DisplayChoice chooseDisplay(const QProcessEnvironment &environment);
