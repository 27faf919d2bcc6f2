#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user: a later launch asks the running copy to reopen
// (show the dock) and ends, instead of starting a second tray icon.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket in the user's runtime folder.
    static QString defaultSocketPath();

    // Whether a copy listens at the path; when one does, it has been asked to reopen.
    static bool askRunningInstance(const QString &socketPath);

    explicit SingleInstance(const QString &socketPath, QObject *parent = nullptr);

    // Takes over the socket path (a leftover of a crashed run is replaced).
    bool listen();

signals:
    void reopenRequested();

private:
    void readRequest();

    QString m_socketPath;
    QLocalServer *m_server;
};
