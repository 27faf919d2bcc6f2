// The memory and start-up floor of a tray utility: a bare QApplication with one
// tray icon, nothing else. Runs until it is ended.
#include "trayfloor.h"

int main(int argc, char *argv[])
{
    TrayFloor floor(argc, argv);
    return floor.app.exec();
}
