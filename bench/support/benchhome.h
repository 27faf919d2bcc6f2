#pragma once

#include "account.h"

#include <QList>
#include <QString>

#include <optional>

// A user's home for the benchmarks, in a folder of their own: the
// environment points there (children inherit it), and it holds `accountCount`
// accounts, each with a profile folder and a login, and `folderCount` pinned
// projects and as many other folders in the editor's recent list. The
// accounts, or nothing when a file could not be written.
std::optional<QList<Account>> prepareBenchHome(const QString &home, int accountCount, int folderCount);
