#include "fakeusageservice.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool hasBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

QByteArray head(const FakeUsageService::Answer &answer)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        text += name + ": " + value + "\r\n";
    if (hasBody(answer.status))
        text += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    return text + "\r\n";
}

// Reads one request head ("GET /x HTTP/1.1", then "Name: value" lines).
FakeUsageService::Request parseHead(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    FakeUsageService::Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    return request;
}

} // namespace

QByteArray FakeUsageService::Request::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray FakeUsageService::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeUsageService::Request::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const Header &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

FakeUsageService::Answer FakeUsageService::Answer::json(const QByteArray &body, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

FakeUsageService::Answer FakeUsageService::Answer::withStatus(int status, QList<Header> headers)
{
    Answer answer;
    answer.status = status;
    answer.headers = std::move(headers);
    return answer;
}

FakeUsageService::Answer FakeUsageService::Answer::stalled()
{
    Answer answer;
    answer.ending = Ending::stall;
    return answer;
}

FakeUsageService::FakeUsageService(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeUsageService::accept);
}

FakeUsageService::~FakeUsageService()
{
    stop();
}

bool FakeUsageService::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void FakeUsageService::stop()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        socket->deleteLater();
    }
}

QUrl FakeUsageService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QUrl FakeUsageService::url(const QString &path) const
{
    return QUrl(baseUrl().toString() + path);
}

void FakeUsageService::setAnswer(const QString &path, const Answer &answer)
{
    setHandler(path, [answer](const Request &) { return answer; });
}

void FakeUsageService::setHandler(const QString &path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

QList<FakeUsageService::Request> FakeUsageService::requests() const
{
    return m_requests;
}

void FakeUsageService::clearRequests()
{
    m_requests.clear();
}

void FakeUsageService::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!m_connections.contains(socket))
                return;
            m_connections[socket].buffer += socket->readAll();
            serveNext(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    }
}

void FakeUsageService::serveNext(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    if (connection.busy)
        return;
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const Request request = parseHead(connection.buffer.left(headEnd));
    const qsizetype end = headEnd + 4 + request.header("Content-Length").toLongLong();
    if (connection.buffer.size() < end)
        return;
    connection.buffer.remove(0, end);
    connection.busy = true;

    m_requests.append(request);
    const Answer answer = answerFor(request);
    QTimer::singleShot(answer.delay, socket, [this, socket, answer] {
        if (m_connections.contains(socket))
            send(socket, answer);
    });
}

void FakeUsageService::send(QTcpSocket *socket, const Answer &answer)
{
    switch (answer.ending) {
    case Answer::Ending::stall:
        return;
    case Answer::Ending::closeBeforeAnswer:
        socket->disconnectFromHost();
        return;
    case Answer::Ending::closeMidBody:
        socket->write(head(answer) + answer.body.left(answer.body.size() / 2));
        socket->disconnectFromHost();
        return;
    case Answer::Ending::complete:
        socket->write(head(answer));
        sendBody(socket, hasBody(answer.status) ? answer.body : QByteArray(), 0, answer.byteInterval);
        return;
    }
}

void FakeUsageService::sendBody(QTcpSocket *socket, const QByteArray &body, qsizetype from,
                                std::chrono::milliseconds interval)
{
    if (interval.count() <= 0 || from >= body.size()) {
        socket->write(body.mid(from));
        finishAnswer(socket);
        return;
    }
    socket->write(body.mid(from, 1));
    QTimer::singleShot(interval, socket, [this, socket, body, from, interval] {
        if (m_connections.contains(socket))
            sendBody(socket, body, from + 1, interval);
    });
}

void FakeUsageService::finishAnswer(QTcpSocket *socket)
{
    m_connections[socket].busy = false;
    serveNext(socket);
}

void FakeUsageService::drop(QTcpSocket *socket)
{
    if (m_connections.remove(socket))
        socket->deleteLater();
}

FakeUsageService::Answer FakeUsageService::answerFor(const Request &request) const
{
    const auto handler = m_handlers.constFind(QString::fromUtf8(request.path()));
    if (handler == m_handlers.constEnd())
        return Answer::withStatus(404);
    return (*handler)(request);
}
