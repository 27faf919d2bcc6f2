#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

// Tells when the X server's monitors change (RandR). Qt 6.4 follows a monitor
// that is turned off or on, but not always one whose mode or place changes,
// so the dock asks the server itself. Nothing elsewhere than on X11.
class MonitorWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit MonitorWatcher(QObject *parent = nullptr);
    ~MonitorWatcher() override;

    // Where the active monitor of that name (Qt's screen name) is, in device
    // pixels; none when there is no such monitor or the server cannot tell.
    static std::optional<QRect> deviceGeometry(const QString &name);

signals:
    void changed();

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    uint8_t m_firstEvent = 0;
    bool m_watching = false;
};
