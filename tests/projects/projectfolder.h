#pragma once

// Project folders for tests: their workspace settings file and a git repository around it.

#include "shell.h"
#include "toolpaths.h"

#include <QString>
#include <QStringList>

inline QString settingsFile(const QString &project) { return project + "/.vscode/settings.json"; }

// Makes the folder a git repository that tracks its settings file.
inline void trackInGit(const QString &project)
{
    const QString git = ToolPaths::path(Tool::git);
    for (const QStringList &arguments : {QStringList{"init", "-q"}, QStringList{"add", ".vscode/settings.json"}}) {
        if (Shell::run(git, QStringList{"-C", project} + arguments).status != 0)
            qFatal("git %s failed", qPrintable(arguments.join(' ')));
    }
}
