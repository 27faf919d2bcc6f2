#pragma once

#include <QString>

// The shell the user works in: $SHELL, else the one their password entry
// names, else /bin/sh.
QString userShell();
