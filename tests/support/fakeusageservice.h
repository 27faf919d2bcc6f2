#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <utility>

class QTcpSocket;

// A stand-in for the usage service: a real HTTP/1.1 server on a loopback port
// chosen by the system. A test starts it, chooses the answer for each path,
// points the client at it and reads back the requests it received.
//
//     FakeUsageService service;
//     QVERIFY(service.start());
//     service.setAnswer("/api/oauth/usage", FakeUsageService::Answer::json(R"({"five_hour":{"utilization":5}})"));
//     qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded()); // or fetch service.url(path)
//     ...
//     QCOMPARE(service.requests().first().header("Authorization"), "Bearer token");
//
// Connections are kept alive and served one request at a time each, many
// connections at once. Delays and slow bodies run on timers of the thread
// that owns the service, which never blocks: it needs a running event loop
// (QTRY_*, QCoro::waitFor and QSignalSpy::wait all provide one).
class FakeUsageService : public QObject
{
    Q_OBJECT

public:
    using Header = std::pair<QByteArray, QByteArray>;

    // One request as received.
    struct Request {
        QByteArray method;
        QByteArray target;     // as sent: the path and any query
        QList<Header> headers; // in the order received, names as sent

        QByteArray path() const;
        // The first value of the header, its name in any case; empty when missing.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    // What the service does with one request.
    struct Answer {
        enum class Ending {
            complete,          // status line, headers and the whole body
            stall,             // nothing at all, and the connection stays open
            closeBeforeAnswer, // the connection closes without an answer
            closeMidBody,      // status line, headers and half the body, then the connection closes
        };

        int status = 200;
        QList<Header> headers; // sent in this order; Content-Length is added
        QByteArray body;
        std::chrono::milliseconds delay{0};        // before anything is sent
        std::chrono::milliseconds byteInterval{0}; // when set, the body goes out one byte per interval
        Ending ending = Ending::complete;

        // A JSON body with "Content-Type: application/json".
        static Answer json(const QByteArray &body, int status = 200);
        static Answer withStatus(int status, QList<Header> headers = {});
        static Answer stalled();
    };

    using Handler = std::function<Answer(const Request &)>;

    explicit FakeUsageService(QObject *parent = nullptr);
    ~FakeUsageService() override;

    // Listens on 127.0.0.1; false when that fails.
    bool start();
    // Stops listening and drops every connection, answered or not.
    void stop();

    // "http://127.0.0.1:<port>", the value for QUOTARING_API_BASE_URL.
    QUrl baseUrl() const;
    QUrl url(const QString &path) const;

    // The answer to every request for `path` (the target without its query).
    // A path without an answer or handler gets 404.
    void setAnswer(const QString &path, const Answer &answer);
    // Chooses the answer per request, for example by its Authorization header.
    void setHandler(const QString &path, Handler handler);

    // Every request read so far, in the order received (wait for them with QTRY_*).
    QList<Request> requests() const;
    void clearRequests();

private:
    struct Connection {
        QByteArray buffer;
        bool busy = false; // an answer is being sent (or withheld)
    };

    void accept();
    void serveNext(QTcpSocket *socket);
    void send(QTcpSocket *socket, const Answer &answer);
    void sendBody(QTcpSocket *socket, const QByteArray &body, qsizetype from, std::chrono::milliseconds interval);
    void finishAnswer(QTcpSocket *socket);
    void drop(QTcpSocket *socket);
    Answer answerFor(const Request &request) const;

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QString, Handler> m_handlers;
    QList<Request> m_requests;
};
