#pragma once

#include <QStringList>

#include <optional>

// The modal chooser for project folders: folders only, several at once.
// Nothing when the user cancels.
std::optional<QStringList> chooseProjectFolders();
