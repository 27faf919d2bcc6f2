#pragma once

#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

// What both floors are made of: a bare QApplication with one tray icon.
struct TrayFloor {
    TrayFloor(int &argc, char **argv)
        : app(argc, argv)
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QPixmap image(22, 22);
        image.fill(Qt::darkGreen);
        icon.setIcon(QIcon(image));
        icon.show();
    }

    QApplication app;
    QSystemTrayIcon icon;
};
