#pragma once

#include <QString>
#include <QStringList>

// The shell the user works in: $SHELL, else the one their password entry
// names, else /bin/sh.
QString userShell();

// Which command language a shell speaks, judged by its program's name.
enum class ShellSyntax { posix, fish, other };
ShellSyntax shellSyntax(const QString &shell);

// The options that start the shell interactively as the user's terminal
// would, and also as a login shell where the shell reads its PATH from login
// files: always for zsh, fish and the POSIX shells, for bash only when the
// home holds one of its login files (without, a login bash would skip
// ~/.bashrc). Other shells get "-i" alone.
QStringList interactiveShellOptions(const QString &shell);
