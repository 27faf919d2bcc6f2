#pragma once

#include "account.h"
#include "result.h"

#include <QString>
#include <QStringList>

#include <optional>

// Why Claude Code could not be started in a terminal.
enum class LaunchError { writeFailed, permissionFailed, noTerminal };

// What the launch script runs: the `claude` found (none: the script says how
// to install it) and the user's shell, started interactively after it.
struct LaunchPrograms {
    std::optional<QString> claude;
    QString shell;
};

// The lines of the self-deleting script that starts Claude Code for the
// account's profile, in `folder` (else the home folder), with an optional
// highlighted banner under the heading. Every outside value is one quoted word.
QStringList launchScriptLines(const Account &account, const std::optional<QString> &folder,
                              const std::optional<QString> &banner, const LaunchPrograms &programs);

// Writes the lines atomically as a new "launch-XXXXXXXX.command" in the
// support folder and makes it executable by its owner only; its path.
Result<QString, LaunchError> writeLaunchScript(const QStringList &lines);
