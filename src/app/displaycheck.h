#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// Chooses the Qt platform before the application object exists: X11 (through
// XWayland where both are there) so that the dock can be placed and the hot key
// grabbed, unless the user chose one. Without any display, says why instead.
struct DisplayChoice {
    std::optional<QString> platform; // value for QT_QPA_PLATFORM, or leave as is
    std::optional<QString> error;    // one line for the user when nothing can be shown
};

DisplayChoice chooseDisplay(const QProcessEnvironment &environment);
