#include "terminal.h"

#include "shellquote.h"
#include "toolpaths.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// How an emulator is told what to run: the options before the program, and
// whether it takes the program as one command line that it splits itself.
struct Emulator {
    const char *name;
    const char *options[2] = {}; // unused ones stay null
    bool splitsCommandLine = false;
};

// xdg-terminal-exec first: it runs the terminal the user chose in its
// settings. Then the order users meet them: Debian's chosen one, the big
// desktops', then the rest.
const Emulator emulators[] = {
    {"xdg-terminal-exec", {}},
    {"x-terminal-emulator", {"-e"}},
    {"gnome-terminal", {"--"}},
    {"konsole", {"-e"}},
    {"xfce4-terminal", {"-x"}},
    {"kitty", {}},
    {"alacritty", {"-e"}},
    {"foot", {}},
    {"wezterm", {"start", "--"}},
    {"ptyxis", {"--new-window", "--"}},
    {"kgx", {"--"}},
    {"tilix", {"-e"}, true},
    {"terminator", {"-x"}},
    {"lxterminal", {"-e"}, true},
    {"mate-terminal", {"-x"}},
    {"qterminal", {"-e"}},
    {"urxvt", {"-e"}},
    {"st", {"-e"}},
    {"xterm", {"-e"}},
};

// Terminals nobody here knows take "-e", as xterm does.
const Emulator xtermLike{"", {"-e"}};

const Emulator &emulatorNamed(const QString &name)
{
    for (const Emulator &emulator : emulators) {
        if (name == QLatin1String(emulator.name))
            return emulator;
    }
    return xtermLike;
}

TerminalCommand command(const QString &program, const Emulator &emulator, const QString &scriptPath)
{
    TerminalCommand command{program, {}};
    for (const char *option : emulator.options) {
        if (option)
            command.arguments.append(QString::fromLatin1(option));
    }
    command.arguments.append(emulator.splitsCommandLine ? shellQuoted(scriptPath) : scriptPath);
    return command;
}

// $TERMINAL holds a program's name or its path.
std::optional<TerminalCommand> chosenTerminal(const QString &scriptPath)
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    if (chosen.isEmpty())
        return std::nullopt;
    const QFileInfo file(chosen);
    const QString program = chosen.contains(QLatin1Char('/'))
                                ? (file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString())
                                : ToolPaths::findOnSearchPath(chosen);
    if (program.isEmpty())
        return std::nullopt;
    return command(program, emulatorNamed(file.fileName()), scriptPath);
}

}

QList<TerminalCommand> terminalCommands(const QString &scriptPath)
{
    QList<TerminalCommand> commands;
    if (const std::optional<TerminalCommand> chosen = chosenTerminal(scriptPath))
        commands.append(*chosen);
    for (const Emulator &emulator : emulators) {
        const QString program = ToolPaths::findOnSearchPath(QString::fromLatin1(emulator.name));
        if (!program.isEmpty())
            commands.append(command(program, emulator, scriptPath));
    }
    return commands;
}

bool openInTerminal(const QString &scriptPath)
{
    for (const TerminalCommand &terminal : terminalCommands(scriptPath)) {
        if (QProcess::startDetached(terminal.program, terminal.arguments))
            return true;
    }
    return false;
}
