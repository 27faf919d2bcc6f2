// The memory and start-up floor of a tray utility: a bare QApplication with one
// tray icon, nothing else. Runs until it is ended; with "--wakeups N" it
// settles for 2 s, prints its main thread's wake-ups per minute over N
// seconds and ends.
#include "trayfloor.h"
#include "wakeups.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    TrayFloor floor(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--wakeups") {
        const int seconds = QByteArray(argv[2]).toInt();
        QTimer::singleShot(2000, &floor.app, [&] {
            std::printf("%.2f\n", wakeupsPerMinute(seconds));
            std::fflush(stdout);
            floor.app.quit();
        });
    }
    return floor.app.exec();
}
