#pragma once

#include <QObject>

// The system's wake notification: logind's PrepareForSleep(false) on the
// system bus. Without a system bus there are simply no wake events.
class SystemWake : public QObject
{
    Q_OBJECT

public:
    static SystemWake &instance();

signals:
    void woke();

private:
    SystemWake();
private slots:
    void prepareForSleep(bool sleeping);
};
