#pragma once

#include "text.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One listed project folder; its path is its identity.
struct ProjectInfo {
    QString path;
    std::optional<QString> configDir; // absent: the default profile (also when unreadable)
    bool unreadable = false;          // its settings file exists but cannot be read safely
    bool trackedInGit = false;        // its settings file is tracked by the folder's repository
    bool pinned = false;              // in the user's own list, not only a recent editor folder

    friend bool operator==(const ProjectInfo &a, const ProjectInfo &b)
    {
        return canonicallyEqual(a.path, b.path) && canonicallyEqual(a.configDir, b.configDir)
            && a.unreadable == b.unreadable && a.trackedInGit == b.trackedInGit && a.pinned == b.pinned;
    }
};

// Whether the list holds the path; paths compare by canonical equivalence.
bool containsPath(const QStringList &paths, const QString &path);

// The last component of a path, a trailing "/" ignored.
QString folderName(const QString &path);

Q_DECLARE_METATYPE(ProjectInfo)
