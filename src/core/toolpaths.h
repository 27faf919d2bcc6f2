#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the outside command-line tools live. Each has a fixed absolute path;
// git is looked up on PATH where that path does not exist. Tests
// point a tool at a fake script with setOverride.
enum class Tool { security, git, systemctl, pkexec };

namespace ToolPaths {
QString path(Tool tool);
// Whether the tool's program exists (the macOS-only tools do not on Linux).
bool isAvailable(Tool tool);
void setOverride(Tool tool, const QString &path);
void clearOverrides();

// Programs known only by name (terminals, `claude`) are looked up in these
// folders: PATH's, unless a test gives its own.
QStringList searchPath();
void setSearchPathOverride(std::optional<QStringList> folders);
// The absolute path of the executable file `name` in the search path; empty when there is none.
QString findOnSearchPath(const QString &name);
}
