#pragma once

#include <QString>

#include <optional>

// Why launch at login could not be changed: a sentence for the user.
struct LoginItemError {
    QString description;
};

// Starts the program (this one unless given) at login through the desktop's
// autostart entry (~/.config/autostart/quotaring.desktop), or removes that entry.
std::optional<LoginItemError> setLaunchAtLogin(bool enabled, const QString &program = {});

// Whether the autostart entry is there, switched on and starts the program
// (this one unless given).
bool launchAtLoginEnabled(const QString &program = {});
