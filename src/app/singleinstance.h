#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include <sys/types.h>
#include <unistd.h>

class QLocalServer;
class QLocalSocket;

// One running copy per user: a later launch asks the running copy to reopen
// (show the dock) and ends, instead of starting a second tray icon. The
// socket lies only in a folder that no other user can enter, and neither end
// talks to a process of another user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket in the runtime folder when that is the user's own and
    // private, else in a private folder of the app's under the user's cache
    // folder; nothing when neither can be had.
    static std::optional<QString> defaultSocketPath(uid_t user = ::geteuid());

    // Whether a copy of this user's listens at the path; when one does, it
    // has been asked to reopen.
    static bool askRunningInstance(const QString &socketPath, uid_t user = ::geteuid());

    explicit SingleInstance(const QString &socketPath, uid_t user = ::geteuid(), QObject *parent = nullptr);

    // Takes over the socket path (a leftover of a crashed run is replaced).
    bool listen();

signals:
    void reopenRequested();

private:
    void readRequest();

    QString m_socketPath;
    uid_t m_user;
    QLocalServer *m_server;
};

// Whether `path` is a folder (not a link to one) of `user` that nobody else
// may enter: no permission bits for the group or others.
bool isPrivateFolder(const QString &path, uid_t user);
