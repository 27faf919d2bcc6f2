#include "appdelegate.h"
#include "displaycheck.h"
#include "dockloader.h"
#include "filewriter.h"
#include "ownfiles.h"
#include "singleinstance.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    FileWriter::ignoreFileSizeSignal();
    const DisplayChoice display = chooseDisplay(QProcessEnvironment::systemEnvironment());
    if (display.error) {
        std::fprintf(stderr, "%s\n", qPrintable(*display.error));
        return 1;
    }
    // The platform goes to Qt as an argument, not through the environment,
    // which every child (the user's terminal among them) would inherit.
    std::vector<char *> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    QByteArray platform = display.platform.value_or(QString()).toUtf8();
    if (display.platform)
        arguments.insert(arguments.begin() + 1, {platformOption, platform.data()});
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);

    QApplication app(argumentCount, arguments.data());
    QApplication::setOrganizationName(QStringLiteral("Quotaring"));
    QApplication::setApplicationName(QStringLiteral("Quotaring"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Without a private folder for the socket, no other copy can be reached.
    const std::optional<QString> socketPath = SingleInstance::defaultSocketPath();
    if (socketPath && SingleInstance::askRunningInstance(*socketPath))
        return 0;
    SingleInstance instance(socketPath.value_or(QString()));
    if (socketPath)
        instance.listen();
    OwnFiles::tidy();

    AppDelegate delegate([] { return DockLoader::load(DockLoader::besideProgram()); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    delegate.applicationDidFinishLaunching();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr, "Quotaring: no system tray found; see the README for enabling one.\n");

    const int status = app.exec();
    // The files' last states may still be on their way to the disk.
    FileWriter::waitForWrites();
    return status;
}
