#pragma once

#include <QString>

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
}
