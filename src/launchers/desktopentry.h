#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The XDG desktop entry that starts the program at `programPath` at login.
// Nothing for a path with "%": GLib and systemd's autostart look for the
// program without undoing its escape ("%%"), so no entry they run can name it.
std::optional<QByteArray> autostartEntry(const QString &programPath);

// Whether an autostart entry starts the program at `programPath`: its main
// group is not Hidden=true, not switched off by GNOME's or MATE's
// X-…-Autostart-enabled=false, and its Exec runs that program.
bool startsProgram(const QByteArray &contents, const QString &programPath);
