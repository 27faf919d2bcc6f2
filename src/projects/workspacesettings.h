#pragma once

#include "jsontext.h"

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

// The file as the writer changes it: every value with its own text.
struct WorkspaceSettingsText {
    JsonText settings = JsonText::object();
    bool readable = true;
    // False when some of the file's bytes are no UTF-8: written back, a value
    // would change.
    bool exact = true;
};

// Why a project's settings were left unchanged: the file could not be read,
// or could not be written without changing another of its values.
enum class WorkspaceSettingsError { unreadable, inexact };

// Follows the folder name and ": " in a message, hence lower case.
QString description(WorkspaceSettingsError error);

// The settings file of a project folder.
QString workspaceSettingsPath(const QString &folder);

WorkspaceSettings readWorkspaceSettings(const QString &folder);
WorkspaceSettingsText readWorkspaceSettingsText(const QString &folder);

// The profile folder the settings name, normalised; absent means the default
// profile. Quotaring's own key (or its earlier names) wins over the terminal
// environment, which wins over the Claude Code extension's variables.
std::optional<QString> settingsConfigDir(const QJsonObject &settings);
