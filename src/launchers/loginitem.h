#pragma once

#include <QString>

#include <optional>

// Why launch at login could not be changed: a sentence for the user.
struct LoginItemError {
    QString description;
};

// Starts Quotaring at login through the desktop's autostart entry
// (~/.config/autostart/quotaring.desktop), or removes that entry.
std::optional<LoginItemError> setLaunchAtLogin(bool enabled);

// Whether the autostart entry is there and not hidden.
bool launchAtLoginEnabled();
