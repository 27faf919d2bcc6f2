#include "accountstorehelpers.h"
#include "connectproxy.h"
#include "fakeusageservice.h"
#include "h2usageservice.h"
#include "systemwake.h"
#include "testhome.h"
#include "testpaths.h"
#include "transportfailure.h"
#include "usageclient.h"

#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;
using FetchResult = Result<QByteArray, UsageError>;
using Behaviour = H2UsageService::Behaviour;

Q_DECLARE_METATYPE(TransportFailure)

namespace {

const QString usagePath = QStringLiteral("/api/oauth/usage");
const QStringList proxyVariables = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                    "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
// A name longer than DNS allows: the resolver fails at once, without asking a server.
const QString unresolvableHost = QStringList(5, QString(60, u'a')).join(u'.') + QStringLiteral(".invalid");

QCoro::Task<std::optional<FetchResult>> fetchTask(QUrl url, QString token)
{
    co_return co_await UsageClient::shared().fetch(url, token);
}

FetchResult fetchNow(const QUrl &url, const QString &token = QStringLiteral("token-1"))
{
    return *QCoro::waitFor(fetchTask(url, token));
}

// The body, or the message of a network failure, or the failure's kind.
QString describe(const FetchResult &result)
{
    if (result)
        return QStringLiteral("body:") + QString::fromUtf8(result.value());
    if (result.error().kind == UsageError::Kind::network)
        return result.error().message;
    return QStringLiteral("not a network failure");
}

// One request per account, all at once, as a refresh makes them.
QStringList refreshRound(const QUrl &url, const QStringList &tokens)
{
    std::vector<QCoro::Task<std::optional<FetchResult>>> tasks;
    for (const QString &token : tokens)
        tasks.push_back(fetchTask(url, token));
    QStringList outcomes;
    for (auto &task : tasks)
        outcomes.append(describe(*QCoro::waitFor(task)));
    return outcomes;
}

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

class TestUsageClientNetwork : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void cleanup()
    {
        for (const QString &variable : proxyVariables)
            qunsetenv(variable.toLatin1().constData());
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("QUOTARING_API_BASE_URL");
        UsageClient::shared().setTimeouts(UsageClient::defaultIdleTimeout, UsageClient::defaultTotalTimeout);
    }

    void proxiesNamedByTheEnvironmentCarryTheRequest_data()
    {
        QTest::addColumn<QStringList>("variables"); // "name=value", {proxy} standing for the proxy's address
        QTest::addColumn<bool>("throughProxy");

        QTest::newRow("https_proxy") << QStringList{"https_proxy={proxy}"} << true;
        QTest::newRow("HTTPS_PROXY") << QStringList{"HTTPS_PROXY={proxy}"} << true;
        QTest::newRow("all_proxy") << QStringList{"all_proxy={proxy}"} << true;
        QTest::newRow("no_proxy names the host") << QStringList{"https_proxy={proxy}", "no_proxy=127.0.0.1"} << false;
        QTest::newRow("NO_PROXY lists the host among others")
            << QStringList{"HTTPS_PROXY={proxy}", "NO_PROXY=example.com, 127.0.0.1"} << false;
        QTest::newRow("no_proxy names another host") << QStringList{"https_proxy={proxy}", "no_proxy=example.com"}
                                                     << true;
        QTest::newRow("http_proxy is for plain HTTP") << QStringList{"http_proxy={proxy}"} << false;
    }

    void proxiesNamedByTheEnvironmentCarryTheRequest()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, throughProxy);

        H2UsageService service;
        QVERIFY(service.start(0ms));
        ConnectProxy proxy;
        QVERIFY(proxy.start());
        for (const QString &variable : variables) {
            QStringList parts = variable.split(u'=');
            qputenv(parts[0].toLatin1().constData(),
                    parts[1].replace(QStringLiteral("{proxy}"), proxy.url().toString()).toUtf8());
        }

        const QString outcome = describe(fetchNow(service.url(usagePath)));
        QVERIFY2(outcome.startsWith(QStringLiteral("body:{\"five_hour\"")), qPrintable(outcome));
        const QByteArray server = service.baseUrl().authority().toUtf8();
        QCOMPARE(proxy.targets(), throughProxy ? QList<QByteArray>{server} : QList<QByteArray>{});
        QCOMPARE(service.requests().size(), 1);
    }

    void transportFailuresReadPlainly_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("expected");

        const QString secure = QStringLiteral("A secure connection to the server could not be made: ");
        QTest::newRow("refused port") << "refused" << "Could not connect to the server.";
        QTest::newRow("closed before answering") << "closed" << "The network connection was lost.";
        QTest::newRow("closed in the middle of the body") << "closedMidBody" << "The network connection was lost.";
        QTest::newRow("unresolvable name") << "unresolvable" << "The server could not be found.";
        QTest::newRow("untrusted certificate") << "untrusted" << secure + "its certificate is not trusted.";
        QTest::newRow("certificate of another name")
            << "anotherName" << secure + "its certificate was issued for another server.";
        QTest::newRow("trusted certificates unreadable")
            << "noTrustStore" << secure + "the certificates this system trusts could not be read.";
        QTest::newRow("proxy refusing the tunnel") << "proxyRefuses" << "The proxy server refused the connection.";
        QTest::newRow("unresolvable proxy") << "proxyUnresolvable" << "The proxy server could not be found.";
        QTest::newRow("proxy not listening") << "proxyAbsent" << "Could not connect to the server.";
    }

    void transportFailuresReadPlainly()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, expected);

        FakeUsageService plain;
        QVERIFY(plain.start());
        H2UsageService secure;
        ConnectProxy refusingProxy(true);
        QUrl url = plain.url(usagePath);
        if (setUp == "refused") {
            plain.stop();
        } else if (setUp == "closed" || setUp == "closedMidBody") {
            auto answer = FakeUsageService::Answer::json(R"({"five_hour":{"utilization":5}})");
            answer.ending = setUp == "closed" ? FakeUsageService::Answer::Ending::closeBeforeAnswer
                                              : FakeUsageService::Answer::Ending::closeMidBody;
            plain.setAnswer(usagePath, answer);
        } else if (setUp == "unresolvable") {
            url.setHost(unresolvableHost);
        } else if (setUp == "untrusted" || setUp == "anotherName" || setUp == "noTrustStore") {
            QVERIFY(secure.start(0ms));
            url = secure.url(usagePath);
            if (setUp == "untrusted")
                qputenv("SSL_CERT_FILE", (TestPaths::fixturesDir() + "/certificates/unrelated.pem").toUtf8());
            else if (setUp == "anotherName")
                url.setHost(QStringLiteral("localhost"));
            else
                qputenv("SSL_CERT_FILE", (testHome().home() + "/missing.pem").toUtf8());
        } else if (setUp == "proxyRefuses") {
            QVERIFY(refusingProxy.start());
            qputenv("https_proxy", refusingProxy.url().toEncoded());
            url = QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(closedPort()).arg(usagePath));
        } else {
            const QString proxyHost = setUp == "proxyUnresolvable" ? unresolvableHost : QStringLiteral("127.0.0.1");
            qputenv("https_proxy", QStringLiteral("http://%1:%2").arg(proxyHost).arg(closedPort()).toUtf8());
            url = QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(closedPort()).arg(usagePath));
        }

        QCOMPARE(describe(fetchNow(url)), expected);
        if (setUp == "proxyRefuses")
            QCOMPARE(refusingProxy.targets().size(), 1);
    }

    void failuresWithoutALoopbackCase_data()
    {
        QTest::addColumn<TransportFailure>("failure");
        QTest::addColumn<QString>("expected");

        const QString secure = QStringLiteral("A secure connection to the server could not be made");
        const auto failure = [](CURLcode code, long osError = 0, long certificateCheck = 0, long proxyStatus = 0) {
            return TransportFailure{code, osError, certificateCheck, proxyStatus, QStringLiteral("curl's text")};
        };
        QTest::newRow("no network") << failure(CURLE_COULDNT_CONNECT, ENETUNREACH)
                                    << "The internet connection appears to be offline.";
        QTest::newRow("no route to the host") << failure(CURLE_COULDNT_CONNECT, EHOSTUNREACH)
                                              << "The internet connection appears to be offline.";
        QTest::newRow("time-out") << failure(CURLE_OPERATION_TIMEDOUT) << "The request timed out.";
        QTest::newRow("expired certificate") << failure(CURLE_PEER_FAILED_VERIFICATION, 0, 10)
                                             << secure + ": its certificate has expired.";
        QTest::newRow("certificate not valid yet") << failure(CURLE_PEER_FAILED_VERIFICATION, 0, 9)
                                                   << secure + ": its certificate is not valid yet.";
        QTest::newRow("revoked certificate") << failure(CURLE_PEER_FAILED_VERIFICATION, 0, 23)
                                             << secure + ": its certificate has been revoked.";
        QTest::newRow("issuer unknown") << failure(CURLE_PEER_FAILED_VERIFICATION, 0, 20)
                                        << secure + ": its certificate is not trusted.";
        QTest::newRow("other certificate fault") << failure(CURLE_PEER_FAILED_VERIFICATION, 0, 7)
                                                 << secure + ": its certificate could not be checked.";
        QTest::newRow("handshake failed") << failure(CURLE_SSL_CONNECT_ERROR) << secure + ".";
        QTest::newRow("proxy asks for a password") << failure(CURLE_RECV_ERROR, 0, 0, 407)
                                                   << "The proxy server refused the connection.";
        QTest::newRow("lost after the tunnel opened") << failure(CURLE_RECV_ERROR, 0, 0, 200)
                                                      << "The network connection was lost.";
        QTest::newRow("HTTP/2 stream reset") << failure(CURLE_HTTP2_STREAM) << "The network connection was lost.";
        QTest::newRow("rare failure") << failure(CURLE_UNSUPPORTED_PROTOCOL) << "curl's text";
    }

    void failuresWithoutALoopbackCase()
    {
        QFETCH(TransportFailure, failure);
        QFETCH(QString, expected);
        QCOMPARE(describeTransportFailure(failure), expected);
    }

    void aConnectionThatWentSilentIsClosedAndTheNextRefreshConnectsAfresh()
    {
        // Long enough for the later requests to go out before the first one times out.
        UsageClient::shared().setTimeouts(5s, 20s);
        H2UsageService service;
        QVERIFY(service.start(0ms));
        const QUrl url = service.url(usagePath);
        const QString lost = QStringLiteral("The network connection was lost.");

        QVERIFY(service.setBehaviour(Behaviour::silent));
        auto first = fetchTask(url, QStringLiteral("token-a"));
        QTRY_COMPARE(service.requests().size(), 1);
        auto second = fetchTask(url, QStringLiteral("token-b"));
        auto third = fetchTask(url, QStringLiteral("token-c"));
        QTRY_COMPARE(service.requests().size(), 3);
        // The first time-out takes the shared connection and the requests on it.
        QCOMPARE(describe(*QCoro::waitFor(first)), QStringLiteral("The request timed out."));
        QCOMPARE(describe(*QCoro::waitFor(second)), lost);
        QCOMPARE(describe(*QCoro::waitFor(third)), lost);
        QTRY_COMPARE(service.closedConnections(), QList<int>{1});

        QVERIFY(service.setBehaviour(Behaviour::answer));
        const QStringList tokens = {"token-a", "token-b", "token-c"};
        for (const QString &outcome : refreshRound(url, tokens))
            QVERIFY2(outcome.startsWith(QStringLiteral("body:")), qPrintable(outcome));

        // Each refresh's requests went out once, on its own connection.
        QList<H2UsageService::Request> requests = service.requests();
        std::sort(requests.begin(), requests.end(), [](const auto &a, const auto &b) {
            return std::tie(a.connection, a.authorization) < std::tie(b.connection, b.authorization);
        });
        QList<H2UsageService::Request> expected;
        for (const int connection : {1, 2}) {
            for (const QString &token : tokens)
                expected.append({connection, "/api/oauth/usage", "Bearer " + token.toUtf8()});
        }
        QCOMPARE(requests, expected);
    }

    void aWakeDropsEveryConnectionBeforeItsRefresh()
    {
        H2UsageService service;
        QVERIFY(service.start(0ms));
        qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());
        FixedClock clock;
        const Account account = makeAccount("Work", profilePath(".claude-work"));
        writeLogin(account.configDir, "token-a");
        storeAccountList({account});
        AccountStore store(AccountStore::Timing{1h, 300ms});
        QVERIFY(waitForLaunch(store));
        QCOMPARE(service.requests().size(), 2); // the usage and the profile
        QVERIFY(service.closedConnections().isEmpty());

        clock.advance(3600); // past the account's next allowed fetch
        QSignalSpy refreshed(&store, &AccountStore::lastRefreshChanged);
        emit SystemWake::instance().woke();
        QTRY_COMPARE(refreshed.count(), 1);

        QTRY_COMPARE(service.closedConnections(), QList<int>{1});
        QCOMPARE(service.requests().size(), 3);
        QCOMPARE(service.requests().last(), (H2UsageService::Request{2, "/api/oauth/usage", "Bearer token-a"}));
        QCOMPARE(store.runtime(account.id).status, AccountStatus(AccountStatus::Kind::ok));
    }

    void eachRequestGoesOutOnce_data()
    {
        QTest::addColumn<bool>("http2");
        QTest::newRow("HTTP/1.1, a connection each") << false;
        QTest::newRow("HTTP/2, one shared connection") << true;
    }

    void eachRequestGoesOutOnce()
    {
        QFETCH(bool, http2);
        const QStringList tokens = {"token-a", "token-b", "token-c"};

        FakeUsageService plain;
        QVERIFY(plain.start());
        bool closing = false;
        plain.setHandler(usagePath, [&closing](const FakeUsageService::Request &) {
            auto answer = FakeUsageService::Answer::json("{}");
            if (closing)
                answer.ending = FakeUsageService::Answer::Ending::closeBeforeAnswer;
            return answer;
        });
        H2UsageService secure;
        if (http2)
            QVERIFY(secure.start(0ms));
        const QUrl url = http2 ? secure.url(usagePath) : plain.url(usagePath);
        const auto setClosing = [&](bool on) {
            closing = on;
            return !http2 || secure.setBehaviour(on ? Behaviour::close : Behaviour::answer);
        };
        const auto requestsByToken = [&] {
            QMap<QByteArray, int> counts;
            if (http2) {
                for (const auto &request : secure.requests())
                    ++counts[request.authorization];
            } else {
                for (const auto &request : plain.requests())
                    ++counts[request.header("Authorization")];
            }
            return counts;
        };
        const QMap<QByteArray, int> oncePerToken = {
            {"Bearer token-a", 1}, {"Bearer token-b", 1}, {"Bearer token-c", 1}};

        // The connections of a first, answered refresh are kept for the next one.
        for (const QString &outcome : refreshRound(url, tokens))
            QVERIFY2(outcome.startsWith(QStringLiteral("body:")), qPrintable(outcome));

        QVERIFY(setClosing(true));
        const QMap<QByteArray, int> before = requestsByToken();
        QCOMPARE(refreshRound(url, tokens), QStringList(3, QStringLiteral("The network connection was lost.")));
        QMap<QByteArray, int> during = requestsByToken();
        for (auto it = before.begin(); it != before.end(); ++it)
            during[it.key()] -= it.value();
        QCOMPARE(during, oncePerToken);

        // The next refresh asks again.
        QVERIFY(setClosing(false));
        for (const QString &outcome : refreshRound(url, tokens))
            QVERIFY2(outcome.startsWith(QStringLiteral("body:")), qPrintable(outcome));
    }
};

QUOTARING_TEST_MAIN(TestUsageClientNetwork)
#include "tst_usageclient_network.moc"
