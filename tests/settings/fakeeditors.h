#pragma once

#include "editors.h"
#include "testhome.h"

#include <QDir>

// Fake Cursor and VS Code tools for the editor section's tests, run as real
// child processes.
namespace FakeEditors {

inline QString binFolder() { return testHome().home() + "/bin"; }
// Installs that wait go on once this file exists.
inline QString releaseFile() { return testHome().home() + "/release"; }

// Only fake tools are found, whatever the machine has installed, and the
// switcher package is among the application's resources.
inline void use()
{
    QDir().mkpath(binFolder());
    qputenv("PATH", binFolder().toUtf8());
    Editors::setResourcesDirectory(testHome().home() + "/app resources");
    writeFile(testHome().home() + "/app resources/claude-account-switcher-1.0.0.vsix", "PK");
}

// A fake editor tool named `name`. Installing waits for the release file when
// asked to, then puts the switcher into the editor's extensions folder (under
// the home) on success, and ends with the given status.
inline void add(const QByteArray &name, const QByteArray &extensionsFolder, int installStatus, bool waits = false)
{
    const QByteArray folder = (testHome().home() + "/").toUtf8() + extensionsFolder;
    writeScript(binFolder() + "/" + name,
                "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                "[ \"$1\" = --install-extension ] || exit 0\n"
                + (waits ? "while [ ! -e '" + releaseFile().toUtf8() + "' ]; do sleep 0.02; done\n" : QByteArray())
                + (installStatus == 0 ? "mkdir -p '" + folder + "/quotaring.claude-account-switcher-1.0.0'\n"
                                      : QByteArray())
                + "exit " + QByteArray::number(installStatus) + "\n");
}

}
