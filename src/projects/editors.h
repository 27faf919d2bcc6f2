#pragma once

#include <QList>
#include <QString>

#include <optional>

// Cursor and VS Code: which are installed, opening a folder in one, and the
// companion switcher extension that applies a project's account inside them.
namespace Editors {

struct Editor {
    QString name;          // "Cursor" or "VS Code"
    QString app;           // the editor as the system found it: its launcher on PATH
    QString cli;           // the command-line tool that installs extensions
    QString extensionsDir; // where the editor keeps its installed extensions
};

// The installed editors, Cursor first; asked anew on every call.
QList<Editor> installed();

// Opens the folder in the first installed editor, else in the default file browser.
void open(const QString &folder);

// The switcher package among the application's resource files, if it is there.
std::optional<QString> switcherPackageURL();

// Installs the switcher into every installed editor and says how it went, in
// one message for the user; an editor it failed in comes with the tool's
// reason. Runs the editors' tools one after another, so it
// blocks and never runs on the main thread.
QString installSwitcher();

bool isSwitcherInstalled(const Editor &editor);

// The folder of the application's resource files:
// <executable folder>/../share/quotaring unless tests point elsewhere.
QString resourcesDirectory();
void setResourcesDirectory(const QString &folder);

}
