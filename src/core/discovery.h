#pragma once

#include "account.h"

#include <QList>

// Proposes one account for every Claude Code profile that already holds a
// login: the default profile first, then the home folder's ".claude…" folders
// in code-point order of their names. Only reads; never fails. Blocks for one
// Keychain tool run per candidate, so it never runs on the main thread.
QList<Account> discoverAccounts();
