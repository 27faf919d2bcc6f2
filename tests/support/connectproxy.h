#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// An HTTP proxy on a loopback port that tunnels CONNECT requests, as office
// proxies carry HTTPS, and logs where each went. It can refuse them instead.
class ConnectProxy : public QObject
{
public:
    explicit ConnectProxy(bool refuses = false);

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    // "http://127.0.0.1:<port>", the value for https_proxy.
    QUrl url() const;
    // The "host:port" of every CONNECT received, in order.
    QList<QByteArray> targets() const { return m_targets; }

private:
    void accept();

    QTcpServer m_server;
    bool m_refuses;
    QList<QByteArray> m_targets;
};
