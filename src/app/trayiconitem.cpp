#include "trayiconitem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <qpa/qplatformnativeinterface.h>

namespace {

// Qt makes one top-level widget of this name for each shown tray icon, when
// the icon is shown and anew when the tray changes.
QSet<QWidget *> trayWindows()
{
    QSet<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("QSystemTrayIconSys"))
            windows.insert(widget);
    }
    return windows;
}

}

TrayIconItem::TrayIconItem(QObject *parent) : StatusItem(parent), m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, &StatusItem::activated);
    // When the tray restarts, Qt makes every icon's window anew, unnamed and in
    // the order the icons were made, not the one they were shown in. X11 only.
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (native && native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") != -1)
        connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SIGNAL(trayRestarted()));
}

void TrayIconItem::setTitle(const QString &title)
{
    m_title = title;
    nameWindow();
}

void TrayIconItem::show()
{
    if (m_icon->isVisible())
        return;
    // The window Qt makes while showing the icon is the one new window.
    const QSet<QWidget *> before = trayWindows();
    m_icon->show();
    m_window = nullptr;
    for (QWidget *window : trayWindows()) {
        if (!before.contains(window))
            m_window = window;
    }
    nameWindow();
}

void TrayIconItem::nameWindow()
{
    if (!m_window)
        return;
    m_window->setWindowTitle(m_title);
}
