#pragma once

#include "account.h"
#include "launchscript.h"

#include <QString>

#include <optional>

// Starts Claude Code for an account in a new terminal window, through a
// launch script; the profile folder is created first when missing. Nothing
// when the terminal was asked to open the script.
std::optional<LaunchError> launchClaudeCode(const Account &account, const std::optional<QString> &folder = {},
                                            const std::optional<QString> &banner = {});

// The same for the interface: a failure only beeps.
void openClaudeCode(const Account &account, const std::optional<QString> &folder = {},
                    const std::optional<QString> &banner = {});

// Asks for a project folder, then opens Claude Code in it; cancelling starts nothing.
void openClaudeCodeInFolder(const Account &account);

// The one-line shell command that starts Claude Code for the account's profile,
// with a folder under the home folder written from "~" so it reads short.
QString terminalCommand(const Account &account);
