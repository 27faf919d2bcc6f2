#include "singleinstance.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>

namespace {
const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
constexpr int connectTimeoutMs = 1000;
const QString socketName = QStringLiteral("/quotaring.socket");

// The app's own folder for the socket, made private; nothing when what is
// there belongs to someone else or is not a folder.
std::optional<QString> ownSocketFolder(uid_t user)
{
    const QString folder = cacheHome() + QStringLiteral("/Quotaring");
    QDir().mkpath(cacheHome());
    const QByteArray name = QFile::encodeName(folder);
    ::mkdir(name.constData(), 0700);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user)
        ::chmod(name.constData(), 0700);
    return isPrivateFolder(folder, user) ? std::optional(folder) : std::nullopt;
}

// Whether the process at the other end of a connected socket is the user's.
bool peerIsUser(const QLocalSocket &socket, uid_t user)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == user;
}
}

bool isPrivateFolder(const QString &path, uid_t user)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user
        && (info.st_mode & 077) == 0;
}

std::optional<QString> SingleInstance::defaultSocketPath(uid_t user)
{
    if (const auto runtime = runtimeFolder(); runtime && isPrivateFolder(*runtime, user))
        return *runtime + socketName;
    if (const auto own = ownSocketFolder(user))
        return *own + socketName;
    return std::nullopt;
}

bool SingleInstance::askRunningInstance(const QString &socketPath, uid_t user)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    if (!peerIsUser(socket, user))
        return false;
    socket.write(reopenRequest);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::SingleInstance(const QString &socketPath, uid_t user, QObject *parent)
    : QObject(parent), m_socketPath(socketPath), m_user(user), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void SingleInstance::readRequest()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsUser(*socket, m_user)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == reopenRequest)
                emit reopenRequested();
            socket->disconnectFromServer();
        });
    }
}
