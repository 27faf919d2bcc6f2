#include "fakeusageservice.h"
#include "testhome.h"
#include "usageclient.h"

#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <vector>

using namespace std::chrono_literals;
using Answer = FakeUsageService::Answer;
using FetchResult = Result<QByteArray, UsageError>;

namespace {

const QString usagePath = QStringLiteral("/api/oauth/usage");

QCoro::Task<std::optional<FetchResult>> fetchTask(QUrl url, QString token)
{
    co_return co_await UsageClient::shared().fetch(url, token);
}

FetchResult fetchNow(const QUrl &url, const QString &token = QStringLiteral("token-1"))
{
    return *QCoro::waitFor(fetchTask(url, token));
}

QString describe(const std::optional<double> &seconds)
{
    return seconds ? QString::number(*seconds) : QStringLiteral("none");
}

// One line per outcome, so that a failing comparison shows what came back.
QString describe(const FetchResult &result)
{
    if (result)
        return QStringLiteral("body:") + QString::fromUtf8(result.value());
    const UsageError &error = result.error();
    switch (error.kind) {
    case UsageError::Kind::rateLimited: return QStringLiteral("rateLimited ") + describe(error.retryAfter);
    case UsageError::Kind::http: return QStringLiteral("http %1").arg(error.statusCode);
    case UsageError::Kind::network: return QStringLiteral("network");
    case UsageError::Kind::unauthorized: return QStringLiteral("unauthorized");
    case UsageError::Kind::decode: return QStringLiteral("decode");
    }
    return {};
}

} // namespace

class TestUsageClient : public QObject
{
    Q_OBJECT

    FakeUsageService m_service;

private slots:
    void init()
    {
        testHome().reset();
        QVERIFY(m_service.start());
    }

    void cleanup()
    {
        m_service.stop();
        m_service.clearRequests();
        UsageClient::shared().setTimeouts(UsageClient::defaultIdleTimeout, UsageClient::defaultTotalTimeout);
        qunsetenv("QUOTARING_API_BASE_URL");
    }

    void endpointsUseTheBuiltInHostUnlessTheBaseIsReplaced()
    {
        QCOMPARE(UsageClient::usageURL(), QUrl("https://api.anthropic.com/api/oauth/usage"));
        QCOMPARE(UsageClient::profileURL(), QUrl("https://api.anthropic.com/api/oauth/profile"));

        qputenv("QUOTARING_API_BASE_URL", m_service.baseUrl().toEncoded());
        m_service.setAnswer("/api/oauth/profile", Answer::json(R"({"account":{}})"));
        QCOMPARE(describe(fetchNow(UsageClient::profileURL())), QStringLiteral(R"(body:{"account":{}})"));
        QCOMPARE(m_service.requests().size(), 1);
        QCOMPARE(m_service.requests().first().target, QByteArray("/api/oauth/profile"));
    }

    void sendsAPlainGetWithItsFourHeadersInOrder()
    {
        m_service.setAnswer(usagePath, Answer::json("{}"));
        QVERIFY(fetchNow(m_service.url(usagePath), QStringLiteral("sk-ant-oat01-abc")));

        const FakeUsageService::Request request = m_service.requests().value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, usagePath.toUtf8());
        const QList<FakeUsageService::Header> expected = {
            {"Authorization", "Bearer sk-ant-oat01-abc"},
            {"anthropic-beta", "oauth-2025-04-20"},
            {"Accept", "application/json"},
            {"User-Agent", "Quotaring/2.0 (Linux)"},
        };
        // Besides the transport's own fields (host, connection, encodings) nothing else is sent.
        QList<FakeUsageService::Header> sent;
        for (const auto &header : request.headers) {
            const QByteArray name = header.first.toLower();
            if (name != "host" && name != "connection" && name != "accept-encoding" && name != "accept-language")
                sent.append(header);
        }
        QCOMPARE(sent, expected);
    }

    void tokenThatWouldAddHeaderFieldsIsNeverSent()
    {
        m_service.setAnswer(usagePath, Answer::json("{}"));
        QCOMPARE(describe(fetchNow(m_service.url(usagePath), QStringLiteral("abc\r\nX-Evil: 1"))),
                 QStringLiteral("unauthorized"));
        QCOMPARE(describe(fetchNow(m_service.url(usagePath), QStringLiteral("abc\ndef"))), QStringLiteral("unauthorized"));
        QVERIFY(m_service.requests().isEmpty());
    }

    void cookiesAreNeitherKeptNorSent()
    {
        Answer answer = Answer::json("{}");
        answer.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
        m_service.setAnswer(usagePath, answer);
        QVERIFY(fetchNow(m_service.url(usagePath)));
        QVERIFY(fetchNow(m_service.url(usagePath)));
        QCOMPARE(m_service.requests().size(), 2);
        QVERIFY(!m_service.requests().at(1).hasHeader("Cookie"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("header"); // "Name: value", or empty
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("200 with body") << 200 << QByteArray() << QByteArray(R"({"a":1})") << R"(body:{"a":1})";
        QTest::newRow("204 empty body") << 204 << QByteArray() << QByteArray() << "body:";
        QTest::newRow("200 not json") << 200 << QByteArray() << QByteArray("<html>") << "body:<html>";
        QTest::newRow("302 not followed") << 302 << QByteArray("Location: /api/oauth/profile") << QByteArray()
                                          << "http 302";
        QTest::newRow("400") << 400 << QByteArray() << QByteArray("{}") << "http 400";
        QTest::newRow("401 with challenge") << 401 << QByteArray("WWW-Authenticate: Bearer") << QByteArray()
                                            << "unauthorized";
        QTest::newRow("403") << 403 << QByteArray() << QByteArray("{}") << "unauthorized";
        QTest::newRow("404") << 404 << QByteArray() << QByteArray() << "http 404";
        QTest::newRow("407") << 407 << QByteArray() << QByteArray() << "http 407";
        QTest::newRow("429 seconds") << 429 << QByteArray("Retry-After: 120") << QByteArray() << "rateLimited 120";
        QTest::newRow("429 exponent") << 429 << QByteArray("Retry-After: 1.5e1") << QByteArray() << "rateLimited 15";
        QTest::newRow("429 space before the number") << 429 << QByteArray("Retry-After:  120") << QByteArray()
                                                     << "rateLimited none";
        QTest::newRow("429 space after the number") << 429 << QByteArray("Retry-After: 120 ") << QByteArray()
                                                    << "rateLimited none";
        QTest::newRow("429 http date") << 429 << QByteArray("Retry-After: Wed, 21 Oct 2015 07:28:00 GMT")
                                       << QByteArray() << "rateLimited none";
        QTest::newRow("429 without header") << 429 << QByteArray() << QByteArray() << "rateLimited none";
        QTest::newRow("500") << 500 << QByteArray() << QByteArray("oops") << "http 500";
        QTest::newRow("503") << 503 << QByteArray() << QByteArray() << "http 503";
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);

        Answer answer = Answer::withStatus(status);
        if (!header.isEmpty()) {
            const qsizetype colon = header.indexOf(':');
            answer.headers.emplace_back(header.left(colon), header.mid(colon + 2));
        }
        answer.body = body;
        m_service.setAnswer(usagePath, answer);
        m_service.setAnswer("/api/oauth/profile", Answer::json("{}"));

        QCOMPARE(describe(fetchNow(m_service.url(usagePath))), expected);
        // Nothing is retried and no redirect is followed.
        QCOMPARE(m_service.requests().size(), 1);
    }

    void bodiesAreCappedAtOneMebibyte_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("exactly the cap") << qsizetype(UsageClient::maxBodySize);
        QTest::newRow("one byte more") << qsizetype(UsageClient::maxBodySize + 1);
        QTest::newRow("5 MB of valid JSON") << qsizetype(5'000'000);
    }

    void bodiesAreCappedAtOneMebibyte()
    {
        QFETCH(qsizetype, size);
        // A valid JSON document of the given size.
        const QByteArray body = "[" + QByteArray(size - 2, ' ') + "]";
        m_service.setAnswer(usagePath, Answer::json(body));
        const FetchResult result = fetchNow(m_service.url(usagePath));
        if (size <= UsageClient::maxBodySize) {
            QVERIFY(result);
            QVERIFY(result.value() == body);
        } else {
            QCOMPARE(describe(result), QStringLiteral("decode"));
        }
    }

    void transportFailures_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("closed before answering") << int(Answer::Ending::closeBeforeAnswer);
        QTest::newRow("closed in the middle of the body") << int(Answer::Ending::closeMidBody);
    }

    void transportFailures()
    {
        QFETCH(int, ending);
        Answer answer = Answer::json(R"({"five_hour":{"utilization":5}})");
        answer.ending = Answer::Ending(ending);
        m_service.setAnswer(usagePath, answer);

        const FetchResult result = fetchNow(m_service.url(usagePath));
        QCOMPARE(describe(result), QStringLiteral("network"));
        QVERIFY(!result.error().message.isEmpty());
    }

    void refusedConnectionIsANetworkFailure()
    {
        const QUrl url = m_service.url(usagePath);
        m_service.stop();
        const FetchResult result = fetchNow(url);
        QCOMPARE(describe(result), QStringLiteral("network"));
        QVERIFY(!result.error().message.isEmpty());
    }

    void stalledServerFailsAfterTheIdleLimit()
    {
        UsageClient::shared().setTimeouts(200ms, 20s);
        m_service.setAnswer(usagePath, Answer::stalled());

        QElapsedTimer elapsed;
        elapsed.start();
        const FetchResult result = fetchNow(m_service.url(usagePath));
        QCOMPARE(describe(result), QStringLiteral("network"));
        QCOMPARE(result.error().message, QStringLiteral("The request timed out."));
        QCOMPARE_GE(elapsed.elapsed(), 200);
        QCOMPARE_LT(elapsed.elapsed(), 10'000);
    }

    void tricklingAnswerFailsAfterTheTotalLimit()
    {
        // A byte every 50 ms keeps the transfer from ever being idle for 300 ms.
        UsageClient::shared().setTimeouts(300ms, 1s);
        Answer answer = Answer::json(QByteArray(400, ' ') + "{}");
        answer.byteInterval = 50ms;
        m_service.setAnswer(usagePath, answer);

        QElapsedTimer elapsed;
        elapsed.start();
        const FetchResult result = fetchNow(m_service.url(usagePath));
        QCOMPARE(describe(result), QStringLiteral("network"));
        QCOMPARE_GE(elapsed.elapsed(), 1000);
        QCOMPARE_LT(elapsed.elapsed(), 15'000);
    }

    void slowAnswerThatKeepsComingSucceeds()
    {
        // Longer than the idle limit in all, but never silent for that long.
        UsageClient::shared().setTimeouts(300ms, 20s);
        Answer answer = Answer::json(R"({"seven_day":{}})");
        answer.delay = 100ms;
        answer.byteInterval = 50ms;
        m_service.setAnswer(usagePath, answer);

        QCOMPARE(describe(fetchNow(m_service.url(usagePath))), QStringLiteral(R"(body:{"seven_day":{}})"));
    }

    void manyAccountsAtOnceGetTheirOwnAnswers()
    {
        m_service.setHandler(usagePath, [](const FakeUsageService::Request &request) {
            Answer answer = Answer::json(request.header("Authorization"));
            answer.delay = 50ms;
            return answer;
        });

        std::vector<QCoro::Task<std::optional<FetchResult>>> tasks;
        for (int i = 0; i < 50; ++i)
            tasks.push_back(fetchTask(m_service.url(usagePath), QStringLiteral("token-%1").arg(i)));
        for (int i = 0; i < 50; ++i) {
            const auto result = QCoro::waitFor(tasks[i]);
            QCOMPARE(describe(*result), QStringLiteral("body:Bearer token-%1").arg(i));
        }
        QCOMPARE(m_service.requests().size(), 50);
    }

    void retryAfterSeconds_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole number") << QByteArray("120") << "120";
        QTest::newRow("fraction") << QByteArray("1.5") << "1.5";
        QTest::newRow("negative") << QByteArray("-3") << "-3";
        QTest::newRow("plus sign") << QByteArray("+7") << "7";
        QTest::newRow("exponent") << QByteArray("1e2") << "100";
        QTest::newRow("hexadecimal") << QByteArray("0x10") << "16";
        QTest::newRow("infinity") << QByteArray("inf") << "inf";
        QTest::newRow("not a number") << QByteArray("NaN") << "nan";
        QTest::newRow("empty") << QByteArray() << "none";
        QTest::newRow("space before") << QByteArray(" 120") << "none";
        QTest::newRow("space after") << QByteArray("120 ") << "none";
        QTest::newRow("tab before") << QByteArray("\t120") << "none";
        QTest::newRow("vertical tab before") << QByteArray("\v120") << "none";
        QTest::newRow("line feed after") << QByteArray("120\n") << "none";
        QTest::newRow("NUL before") << QByteArray("\0" "120", 4) << "none";
        QTest::newRow("NUL after") << QByteArray("120\0", 4) << "none";
        QTest::newRow("trailing letters") << QByteArray("120s") << "none";
        QTest::newRow("decimal comma") << QByteArray("1,5") << "none";
        QTest::newRow("http date") << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT") << "none";
    }

    void retryAfterSeconds()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, expected);
        QCOMPARE(describe(::retryAfterSeconds(field)), expected);
    }
};

QUOTARING_TEST_MAIN(TestUsageClient)
#include "tst_usageclient.moc"
