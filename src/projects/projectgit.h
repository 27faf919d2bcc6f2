#pragma once

#include <QString>

// How a project's settings file stands with the project's git repository.
// Both block (file system, a git process), so callers run them off the main thread.

// Appends the settings file to the repository's local exclude list, once.
// Only a real ".git" folder counts (not a link, not a worktree's ".git" file);
// failures are silent.
void addGitExclude(const QString &folder);

// Whether git tracks the folder's ".vscode/settings.json". No ".git", no git,
// or any failure: false.
bool isSettingsTrackedInGit(const QString &folder);
