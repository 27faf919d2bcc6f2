#include "fakeusageservice.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"
#include "testpaths.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

using Answer = FakeUsageService::Answer;

// The built app under a file-size limit, as `ulimit -f` sets one: a write past
// the limit must fail with its reason instead of ending the app.
class TestFileSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void aWritePastTheLimitLeavesTheAppRunning()
    {
        FakeUsageService service;
        QVERIFY(service.start());
        service.setAnswer("/api/oauth/usage", Answer::json(R"({"five_hour":{"utilization":5}})"));
        service.setAnswer("/api/oauth/profile", Answer::json(R"({"account":{"email":"me@example.com"}})"));

        // The accounts summary holds the long name and passes the limit; the
        // usage cache, written after it by the same writer, stays below it.
        constexpr qint64 limit = 8192;
        const QString folder = testHome().home() + "/.claude-work";
        writeFile(folder + "/.credentials.json",
                  QJsonDocument(QJsonObject{{"claudeAiOauth", QJsonObject{{"accessToken", "token-1"}}}}).toJson());
        const Account account{QUuid::createUuid(), QString(2 * limit, QLatin1Char('n')), "W", folder, std::nullopt};
        {
            Settings settings;
            settings.setData("accounts.v1", StoredJson::encodeAccounts({account}));
            settings.setBool("seeded.v1", true);
            settings.setBool("migratedFromGaugelet", true);
            QVERIFY(settings.sync());
        }

        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QUOTARING_API_BASE_URL", service.baseUrl().toString());
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        // The signal keeps its default action, as in a user's shell.
        app.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        app.start(TestPaths::appBinary(), {});
        QVERIFY(app.waitForStarted());

        const QString data = testHome().dataHome() + "/Quotaring";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + "/usage-cache.json") || app.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(app.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(data + "/usage-cache.json"));
        QVERIFY(!QFileInfo::exists(data + "/accounts.json"));

        app.kill();
        QVERIFY(app.waitForFinished(10000));
    }
};

QUOTARING_TEST_MAIN(TestFileSizeLimit)
#include "tst_filesizelimit.moc"
