#pragma once

#include "account.h"
#include "launchscript.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Starts Claude Code for an account in a new terminal window, through a
// launch script; the profile folder is created first when missing. The
// search for `claude` runs off the main thread. Nothing when the terminal was
// asked to open the script.
QCoro::Task<std::optional<LaunchError>> launchClaudeCode(Account account, std::optional<QString> folder = {},
                                                         std::optional<QString> banner = {});

// What the view tells by the button after a failed launch; empty for the
// failures that only beep.
QString launchFailureNote(LaunchError error);

// The same for the interface: a failure beeps, and one the user can mend
// leaves its note for the account (LaunchNotes); a launch that works clears it.
void openClaudeCode(const Account &account, const std::optional<QString> &folder = {},
                    const std::optional<QString> &banner = {});

// Asks for a project folder, then opens Claude Code in it; cancelling starts nothing.
void openClaudeCodeInFolder(const Account &account);

// The one-line shell command that starts Claude Code for the account's profile,
// with a folder under the home folder written from "~" so it reads short.
QString terminalCommand(const Account &account);
