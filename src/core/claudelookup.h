#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// How long the user's shell may take to name `claude`, each time it is asked;
// a start-up file that waits for input or a network must not hold the caller.
constexpr std::chrono::milliseconds loginShellTimeLimit{10000};

// Where the `claude` program is: the usual install places and the per-user
// package managers' folders first, then the tools' search path (the app's
// PATH), then the program (not an alias or function) that the user's own
// shell finds. The path found is kept for the app's run; the search runs
// again only once that file is gone, and after a search that found nothing.
// Blocking, so it runs off the main thread.
std::optional<QString> findClaude(std::chrono::milliseconds shellTimeLimit = loginShellTimeLimit);

// Drops the kept path, so the next call searches (tests start each case so).
void forgetFoundClaude();

// Tests replace the install places outside the home folder (an empty list
// leaves only the home's); nothing puts the usual ones back.
void setClaudeSystemPathsOverride(std::optional<QStringList> paths);
