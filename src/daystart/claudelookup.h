#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the `claude` program is: the usual install places first, then what
// the user's login shell finds. Blocking, so it runs off the main thread; it
// looks anew on every call.
std::optional<QString> findClaude();

// The install places, in search order.
QStringList claudeInstallPaths();
// Tests replace the install places (an empty list leaves only the shell);
// nothing puts the usual ones back.
void setClaudeInstallPathsOverride(std::optional<QStringList> paths);
