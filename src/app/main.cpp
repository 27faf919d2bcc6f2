#include "displaycheck.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

#include <cstdio>

int main(int argc, char *argv[])
{
    const DisplayChoice display = chooseDisplay(QProcessEnvironment::systemEnvironment());
    if (display.error) {
        std::fprintf(stderr, "%s\n", qPrintable(*display.error));
        return 1;
    }
    if (display.platform)
        qputenv("QT_QPA_PLATFORM", display.platform->toUtf8());

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quotaring"));
    QApplication::setApplicationName(QStringLiteral("Quotaring"));
    QApplication::setQuitOnLastWindowClosed(false);

    QSystemTrayIcon tray(QIcon::fromTheme(QStringLiteral("utilities-system-monitor")));
    tray.setToolTip(QStringLiteral("Quotaring"));
    tray.show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr, "Quotaring: no system tray found; see the README for enabling one.\n");

    return app.exec();
}
