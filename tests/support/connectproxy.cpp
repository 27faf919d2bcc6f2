#include "connectproxy.h"

#include <QTcpSocket>

ConnectProxy::ConnectProxy(bool refuses) : m_refuses(refuses)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ConnectProxy::accept);
}

QUrl ConnectProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void ConnectProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        auto *server = new QTcpSocket(client);
        auto *head = new QByteArray;
        connect(client, &QObject::destroyed, this, [head] { delete head; });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
        connect(server, &QTcpSocket::connected, client, [client, server, head] {
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            server->write(*head);
            head->clear();
        });
        connect(client, &QTcpSocket::readyRead, this, [this, client, server, head] {
            if (server->state() == QAbstractSocket::ConnectedState) {
                server->write(client->readAll());
                return;
            }
            *head += client->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0 || server->state() != QAbstractSocket::UnconnectedState)
                return;
            // "CONNECT host:port HTTP/1.1"; what follows the head belongs to the tunnel.
            const QByteArray target = head->left(head->indexOf("\r\n")).split(' ').value(1);
            head->remove(0, end + 4);
            m_targets.append(target);
            if (m_refuses) {
                client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            const qsizetype colon = target.lastIndexOf(':');
            server->connectToHost(QString::fromUtf8(target.left(colon)), target.mid(colon + 1).toUShort());
        });
    }
}
