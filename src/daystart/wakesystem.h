#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The wake timer as the system holds it. Both calls block: the listing is one
// short `systemctl show`, the administrator run waits for the password prompt
// and so belongs off the main thread.

// The description of Quotaring's wake timer while systemd has it loaded and
// started; nothing without it, without systemd or when systemctl cannot start.
std::optional<QString> existingRepeatingSchedule();

// The listed line in `systemctl show` output: the Description of a loaded, active unit.
std::optional<QString> listedSchedule(const QByteArray &showOutput);

// Runs a shell command as root through pkexec; true when it exited with
// status 0 (a dismissed or refused prompt, or no pkexec, is false).
bool runAsAdministrator(const QString &command);
