// The floor of a tray utility with a Qt Quick panel: a bare QApplication with
// one tray icon, and a Qt Quick window of the dock's size that is shown until
// its first frame, then hidden (software renderer, as the app uses). Prints
// "hidden" then, and runs until it is ended.
#include "trayfloor.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSGRendererInterface>

#include <cstdio>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    TrayFloor floor(argc, argv);

    QQuickView view;
    view.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"#202020\"; radius: 16 }", QUrl());
    view.setContent(QUrl(), &component, component.create());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    view.setGeometry(screen.right() + 1 - 480, screen.top(), 480, screen.height());
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&view] {
            view.hide();
            std::printf("hidden\n");
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
    view.show();
    return floor.app.exec();
}
