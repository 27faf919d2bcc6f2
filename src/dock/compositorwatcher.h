#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

// Whether a compositing manager draws the desktop, so that transparent pixels
// show what lies below. On X11 that is whoever owns the _NET_WM_CM_S0
// selection, followed as compositors start and stop. Elsewhere the desktop
// always composites.
class CompositorWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit CompositorWatcher(QObject *parent = nullptr);

    bool compositing() const { return m_compositing; }

signals:
    void compositingChanged();

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_selection = XCB_NONE;
    uint8_t m_notifyEvent = 0;
    bool m_compositing = true;
};
