#pragma once

#include <QString>

#include <optional>

// Quotaring's own data folder (the usage cache, the accounts summary, launch
// scripts), created on every call; its location is returned even when that fails.
QString appSupportDirectory();

// A folder path as a user typed it, in the one form profile folders are stored in:
// trimmed, "~" and "~/" expanded, trailing "/" dropped.
QString normalizedPath(const QString &text);

// A shown folder: a path inside the home folder starts with "~". By whole
// folders: "/home/al" does not shorten "/home/alice", which "~ice" would name
// another user's home in a shell.
QString homeAbbreviated(const QString &path, const QString &home);
QString homeAbbreviated(const QString &path);

// The folder of an account's profile: its own, or the default ~/.claude.
QString profileFolder(const std::optional<QString> &configDir);

// An account's profile folder as shown: home-abbreviated, or "~/.claude (default)".
QString shownProfileFolder(const std::optional<QString> &configDir);
