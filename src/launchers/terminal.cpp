#include "terminal.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Each emulator with the option after which it runs the given program.
struct Emulator {
    const char *program;
    const char *runOption;
};

constexpr Emulator emulators[] = {
    {"x-terminal-emulator", "-e"},
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"xterm", "-e"},
};

}

bool openInTerminal(const QString &scriptPath)
{
    for (const Emulator &emulator : emulators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(emulator.program));
        if (program.isEmpty())
            continue;
        QProcess::startDetached(program, {QString::fromLatin1(emulator.runOption), scriptPath});
        return true;
    }
    return false;
}
