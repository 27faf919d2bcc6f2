/*
 * Runs AccountStore::probe against a fake usage service and checks both the result and the
 * requests it causes. One table drives the main test: a row picks a login, an optional Keychain
 * script and an answer, and the body sets these up before it waits for the coroutine. The service
 * object is shared by the tests, so init restores its answer and empties its request log, and a
 * test that stops it must start it again.
 */
#include "accountstorehelpers.h"
#include "toolpaths.h"

#include <QDir>

#include <qcoro/qcorotask.h>

using Answer = FakeUsageService::Answer;
using ProbeResult = AccountStore::ProbeResult;

// Checking a profile folder's login, as the mix-up wizard does.
class TestAccountStoreProbe : public QObject
{
    Q_OBJECT

private:
    FakeUsageService service;
    const QString folder = profilePath(".claude-personal");

private slots:
    void initTestCase()
    {
        QVERIFY(startUsageService(service));
    }

    void init()
    {
        resetHome();
        // Overrides outlive a test, so without this a row's fake Keychain script would still be
        // used by the next row.
        ToolPaths::clearOverrides();
        service.clearRequests();
        service.setAnswer("/api/oauth/profile",
                          Answer::json(R"({"account":{"email":"me@example.com"},"organization":{"name":"Acme"}})"));
    }

    // Qt calls this even when a failed check has left the test early, so no test hands its clock
    // on to the next.
    void cleanup() { Clock::reset(); }

    void probe_data()
    {
        QTest::addColumn<QString>("login");     // "none", "valid", "expired"
        QTest::addColumn<QByteArray>("keychain"); // a fake Keychain tool's script, or empty
        QTest::addColumn<Answer>("answer");
        // A negative number means that the row doesn't check how many requests came.
        QTest::addColumn<int>("requests");
        QTest::addColumn<ProbeResult>("expected");
        const Answer good = Answer::json(R"({"account":{"email":"me@example.com"},"organization":{"name":"Acme"}})");
        const QByteArray none;
        QTest::newRow("signed in") << "valid" << none << good << 1 << ProbeResult::signedIn("me@example.com", "Max");
        // An empty array names no account, yet the login still counts as signed in. The plan is
        // known without the answer: "max" in the login becomes "Max".
        QTest::newRow("no e-mail") << "valid" << none << Answer::json("[]") << 1 << ProbeResult::signedIn({}, "Max");
        QTest::newRow("no login") << "none" << none << good << 0 << ProbeResult::notSignedIn();
        QTest::newRow("expired") << "expired" << none << good << 0
                                 << ProbeResult::failed("This login has expired. Open Claude Code for it once.");
        QTest::newRow("keychain refuses")
            << "none" << QByteArray("#!/bin/sh\necho 'denied' >&2\nexit 51\n") << good << 0
            << ProbeResult::failed("Keychain access was denied. Try again and choose “Allow” when macOS asks.");
        QTest::newRow("keychain garbage") << "none" << QByteArray("#!/bin/sh\necho 'not a login'\n") << good << 0
                                          << ProbeResult::failed("The saved login couldn't be read.");
        const ProbeResult unreachable = ProbeResult::failed("Couldn't reach Anthropic to check the account.");
        // The probe doesn't tell a refused token from a rate limit or a dead connection: 401, 429
        // and no answer give the same message.
        QTest::newRow("unauthorized") << "valid" << none << Answer::withStatus(401) << 1 << unreachable;
        QTest::newRow("rate limited") << "valid" << none << Answer::withStatus(429) << 1 << unreachable;
        Answer closed;
        closed.ending = Answer::Ending::closeBeforeAnswer;
        QTest::newRow("no answer") << "valid" << none << closed << -1 << unreachable;
    }

    void probe()
    {
        QFETCH(QString, login);
        QFETCH(QByteArray, keychain);
        QFETCH(Answer, answer);
        QFETCH(int, requests);
        QFETCH(ProbeResult, expected);
        FixedClock clock;
        // "none" matches neither branch, so no login is written and the probe has to turn to the
        // Keychain tool.
        if (login == "valid")
            writeLogin(folder, "token", clock.now.addSeconds(60), "max");
        else if (login == "expired")
            writeLogin(folder, "token", clock.now.addSeconds(-3600), "max");
        if (!keychain.isEmpty())
            ToolPaths::setOverride(Tool::security, writeScript(testHome().home() + "/security", keychain));
        service.setAnswer("/api/oauth/profile", answer);

        QCOMPARE(QCoro::waitFor(AccountStore::probe(folder)), expected);
        if (requests >= 0)
            QCOMPARE(service.requests().size(), requests);
        // The empty check comes first because first() must not be called on an empty list, which
        // is what the rows with 0 requests have.
        QVERIFY(service.requests().isEmpty() || service.requests().first().path() == "/api/oauth/profile");
        // The probe writes nothing.
        QVERIFY(QDir(supportFile("")).isEmpty());
        QVERIFY(!QFile::exists(Settings().fileName()));
    }

    void probeWithoutAService()
    {
        writeLogin(folder, "token");
        service.stop();
        const ProbeResult result = QCoro::waitFor(AccountStore::probe(folder));
        // The restart comes before the comparison, because a failing QCOMPARE returns at once and
        // would leave the shared service stopped for later tests.
        QVERIFY(startUsageService(service));
        QCOMPARE(result, ProbeResult::failed("Couldn't reach Anthropic to check the account."));
    }
};

QUOTARING_TEST_MAIN(TestAccountStoreProbe)
#include "tst_accountstore_probe.moc"
