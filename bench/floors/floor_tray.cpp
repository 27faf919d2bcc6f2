// The memory and start-up floor of a tray utility: a bare QApplication with one
// tray icon, nothing else. Runs until it is ended.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap image(22, 22);
    image.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(image)};
    icon.show();
    return app.exec();
}
