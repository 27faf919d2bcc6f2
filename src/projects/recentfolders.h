#pragma once

#include <QString>
#include <QStringList>

// The folders Cursor and VS Code opened recently, read from their own state
// databases (read-only, no locks). Blocking; run off the main thread.

// The folder paths of one state database's history, in its order, duplicates
// kept; empty on any failure.
QStringList readRecentFolders(const QString &databasePath);

// At most limit existing folders, Cursor's before VS Code's, each text once.
QStringList recentProjects(int limit);
