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

// Points the environment at `home`; children inherit it.
void useBenchHome(const QString &home);

// Where the settings are kept, and what they hold, is fixed in a process once
// they are first used: a second home made in the same process would get its
// settings written into the first. So each home is made by a child, this
// program run with `arguments`, pointed at `home`; true when it succeeded.
bool prepareInChild(const QString &home, const QStringList &arguments);
