#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

// Keeps the computer from going to sleep when idle while it exists: a logind
// inhibitor lock ("idle", mode "block") taken when it is made and released when
// it is destroyed. A suspend the user asks for (menu, lid) still happens.
// Without a system bus or logind it holds nothing and says nothing.
class SleepInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit SleepInhibitor(const QString &reason, QObject *parent = nullptr);

    // Whether logind granted the lock (the answer arrives on a later turn of the event loop).
    bool isHeld() const;

private:
    QDBusUnixFileDescriptor m_lock;
};
