#pragma once

#include "result.h"
#include "workspacesettings.h"

#include <QString>

#include <optional>
#include <variant>

// A folder or file that the system would not create or write, with its account of why.
struct FileSystemError {
    QString description;
};

using WriteSettingsError = std::variant<WorkspaceSettingsError, FileSystemError>;

QString description(const WriteSettingsError &error);

// Records the chosen profile folder (absent: the default profile) in the
// project's settings and removes the older forms of that choice. An unreadable
// file is left alone. The first write over an existing file keeps a byte copy
// of it beside it; a write that creates the file keeps it out of git.
Result<std::monostate, WriteSettingsError> writeWorkspaceSettings(const QString &folder,
                                                                  const std::optional<QString> &configDir);
