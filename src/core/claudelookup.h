#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// How long the user's shell may take to name `claude`, each time it is asked;
// a start-up file that waits for input or a network must not hold the caller.
constexpr std::chrono::milliseconds loginShellTimeLimit{10000};

// Where the `claude` program is: the usual install places and the per-user
// package managers' folders first, then what the user's own shell finds. Blocking, so it runs off the main thread; it looks anew on every call.
std::optional<QString> findClaude(std::chrono::milliseconds shellTimeLimit = loginShellTimeLimit);

// Tests replace the install places outside the home folder (an empty list
// leaves only the home's); nothing puts the usual ones back.
void setClaudeSystemPathsOverride(std::optional<QStringList> paths);
