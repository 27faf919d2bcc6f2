#include "fakeusageservice.h"
#include "testhome.h"
#include "usageclient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using FetchResult = Result<QByteArray, UsageError>;

namespace {

// A usage server that answers every request with an answer that never ends:
// its opening, then the same piece again and again, as fast as the client
// takes it (or one piece per `interval`), until the client closes the connection.
class EndlessServer : public QObject
{
public:
    EndlessServer(QByteArray opening, QByteArray piece, std::chrono::milliseconds interval)
        : m_opening(std::move(opening)), m_piece(std::move(piece))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this, interval] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_closed; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, interval] {
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n") || m_answering)
                    return;
                m_answering = true;
                socket->write(m_opening);
                if (interval > 0ms) {
                    auto *timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, socket, [this, socket] { socket->write(m_piece); });
                    timer->start(interval);
                } else {
                    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { fill(socket); });
                    fill(socket);
                }
            });
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/oauth/usage").arg(m_server.serverPort())); }
    int closedConnections() const { return m_closed; }

private:
    void fill(QTcpSocket *socket)
    {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
            socket->write(m_piece);
    }

    QTcpServer m_server;
    QByteArray m_opening;
    QByteArray m_piece;
    QByteArray m_request;
    bool m_answering = false;
    int m_closed = 0;
};

QCoro::Task<std::optional<FetchResult>> fetchTask(QUrl url)
{
    co_return co_await UsageClient::shared().fetch(url, QStringLiteral("token"));
}

qint64 statusFigure(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Resets the peak of the resident memory, so that it reads the peak from now on.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray fields(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "X-Field-" + QByteArray::number(i) + ": value\r\n";
    return text;
}

} // namespace

class TestHostileServers : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }
    void cleanup() { UsageClient::shared().setTimeouts(UsageClient::defaultIdleTimeout, UsageClient::defaultTotalTimeout); }

    void anAnswerWithoutEndIsStoppedAndHoldsUpNoOther_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<QString>("expected");

        const QByteArray status = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("endless header line") << status + "X-Endless: " << QByteArray(16 * 1024, 'a') << 0 << "decode";
        QTest::newRow("endless header fields") << status << fields(200) << 0 << "decode";
        QTest::newRow("body that never ends") << status + "Content-Type: application/json\r\n\r\n["
                                              << QByteArray(16 * 1024, ' ') << 0 << "decode";
        QTest::newRow("chunked body that never ends")
            << status + "Transfer-Encoding: chunked\r\n\r\n" << "4000\r\n" + QByteArray(0x4000, ' ') + "\r\n" << 0
            << "decode";
        QTest::newRow("header fields that trickle") << status << fields(1) << 20 << "timed out";
    }

    void anAnswerWithoutEndIsStoppedAndHoldsUpNoOther()
    {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, piece);
        QFETCH(int, intervalMs);
        QFETCH(QString, expected);

        constexpr auto total = 3s;
        UsageClient::shared().setTimeouts(1s, total);
        EndlessServer hostile(opening, piece, std::chrono::milliseconds(intervalMs));
        FakeUsageService healthy;
        QVERIFY(healthy.start());
        auto answer = FakeUsageService::Answer::json(R"({"five_hour":{"utilization":5}})");
        answer.delay = 100ms;
        healthy.setAnswer("/api/oauth/usage", answer);

        const qint64 before = statusFigure("VmRSS");
        resetPeakMemory();
        QElapsedTimer elapsed;
        elapsed.start();
        auto failing = fetchTask(hostile.url());
        auto succeeding = fetchTask(healthy.url("/api/oauth/usage"));

        const auto good = QCoro::waitFor(succeeding);
        QVERIFY(good && good->ok());
        QCOMPARE(good->value(), QByteArray(R"({"five_hour":{"utilization":5}})"));

        const auto bad = QCoro::waitFor(failing);
        QVERIFY(bad && !bad->ok());
        const UsageError error = bad->error();
        QCOMPARE(error.kind == UsageError::Kind::decode ? QStringLiteral("decode")
                 : error.message == QStringLiteral("The request timed out.") ? QStringLiteral("timed out")
                                                                             : error.message,
                 expected);
        QCOMPARE_LT(elapsed.elapsed(), std::chrono::milliseconds(total).count() + 2000);

        // The transfer really ended: the client closed its connection.
        QTRY_COMPARE(hostile.closedConnections(), 1);
        QCOMPARE_LT(statusFigure("VmHWM") - before, 64 * 1024 * 1024);
    }
};

QUOTARING_TEST_MAIN(TestHostileServers)
#include "tst_hostileservers.moc"
