#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

// Reports a left or right mouse press anywhere on the screen that lands in a
// window of another application (or on the desktop), the way the dock closes
// on a click elsewhere. X11 only: raw button events of the root window, which
// need no grab, so the press still reaches its window. Elsewhere it never fires.
class OutsidePressWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit OutsidePressWatcher(QObject *parent = nullptr);
    ~OutsidePressWatcher() override;

    void setWatching(bool watching);

signals:
    void pressedOutside();

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void selectRawPresses(bool on);
    // The deepest window under the pointer was made by this application's connection.
    bool pointerOverOwnWindow() const;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_inputOpcode = 0;
    bool m_watching = false;
};
