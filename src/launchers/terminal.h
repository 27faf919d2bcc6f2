#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A terminal emulator asked to run one program in a new window.
struct TerminalCommand {
    QString program;
    QStringList arguments;
};

// How the terminals on this system would run the script, in the order they
// are tried: the one $TERMINAL names, xdg-terminal-exec, then the usual
// emulators from x-terminal-emulator to xterm, each with its own way of being
// given a program. Only programs found in the tools' search path count.
QList<TerminalCommand> terminalCommands(const QString &scriptPath);

// Opens a script in a new window of the first of those terminals that starts.
// False when none does; whether the window opens is not observed.
bool openInTerminal(const QString &scriptPath);
