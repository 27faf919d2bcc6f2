#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A project folder's ".vscode/settings.json", where the account chosen for the
// project is recorded for Cursor and VS Code. Every call reads the disk anew
// and blocks, so callers run it off the main thread.

struct WorkspaceSettings {
    QJsonObject settings;
    // False when the file exists but its bytes cannot be read or are no JSON
    // object; such a file is never written.
    bool readable = true;
};

// Why a project's settings were left unchanged.
enum class WorkspaceSettingsError { unreadable };

// Follows the folder name and ": " in a message, hence lower case.
QString description(WorkspaceSettingsError error);

// The settings file of a project folder.
QString workspaceSettingsPath(const QString &folder);

WorkspaceSettings readWorkspaceSettings(const QString &folder);

// The profile folder the settings name, normalised; absent means the default
// profile. Quotaring's own key (or its earlier names) wins over the terminal
// environment, which wins over the Claude Code extension's variables.
std::optional<QString> settingsConfigDir(const QJsonObject &settings);
