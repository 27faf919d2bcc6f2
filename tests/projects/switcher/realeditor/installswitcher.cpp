// Runs the app's "Install Switcher" outside the app: installs the package from
// the resource folder given as the argument into every editor found on PATH,
// prints the app's message, and ends with 0 when every editor now counts as
// having the switcher.
#include "editors.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "Usage: installswitcher RESOURCES_FOLDER\n";
        return 2;
    }
    Editors::setResourcesDirectory(app.arguments().at(1));
    QTextStream(stdout) << Editors::installSwitcher() << '\n';
    const QList<Editors::Editor> editors = Editors::installed();
    return !editors.isEmpty() && std::all_of(editors.begin(), editors.end(), Editors::isSwitcherInstalled) ? 0 : 1;
}
