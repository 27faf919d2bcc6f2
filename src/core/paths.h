#pragma once

#include <QString>

#include <optional>

// The user's base folders. A relative path in XDG_CONFIG_HOME, XDG_DATA_HOME
// or XDG_CACHE_HOME is invalid and ignored, as the freedesktop base-directory
// rules say (Qt would take it as it stands, relative to the working folder).
QString configHome();
QString dataHome();
QString cacheHome();
// XDG_RUNTIME_DIR when it is an absolute path; there is no stand-in.
std::optional<QString> runtimeFolder();

// Quotaring's own data folder (the usage cache, the accounts summary, launch
// scripts), made when missing; its location is returned even when that fails.
QString appSupportDirectory();
// Where that folder is, without looking at the disk.
QString appSupportPath();

// A folder path as a user typed it, in the one form profile folders are stored
// and compared in: trimmed (trimmedPath), "~" and "~/" expanded, then cleaned
// by its text alone: no ".", no "x/..", no doubled or trailing "/". The
// path it gives is its own normalized path. The editor switcher applies the
// same rule (tests/fixtures/paths).
QString normalizedPath(const QString &text);
QString normalizedPath(const QString &text, const QString &home);

// The profile folder that a setting's text names: its normalized path, or
// the default profile (nothing) when that is empty, as for a text of only
// white space. The editor switcher reads the setting by the same rule
// (tests/fixtures/paths).
std::optional<QString> chosenProfileFolder(const QString &text);
std::optional<QString> chosenProfileFolder(const QString &text, const QString &home);

// Without white space and line breaks at either end, the byte order mark
// (U+FEFF) counted among them: what a pasted path carries around it.
QString trimmedPath(const QString &text);

// Whether two profile folders (absolute paths) are one: their texts, cleaned
// as normalizedPath cleans them, are canonically equal, or both exist and are
// the same folder once links are followed.
// Absent (the default profile) is only the same as absent.
bool sameProfileFolder(const QString &a, const QString &b);
bool sameProfileFolder(const std::optional<QString> &a, const std::optional<QString> &b);

// A shown folder: a path inside the home folder starts with "~". By whole
// folders: "/home/al" does not shorten "/home/alice", which "~ice" would name
// another user's home in a shell.
QString homeAbbreviated(const QString &path, const QString &home);
QString homeAbbreviated(const QString &path);

// The folder of an account's profile: its own, or the default ~/.claude.
QString profileFolder(const std::optional<QString> &configDir);

// An account's profile folder as shown: home-abbreviated, or "~/.claude (default)".
QString shownProfileFolder(const std::optional<QString> &configDir);
