#include "colours.h"
#include "labelmismatchbanner.h"
#include "statusbanner.h"
#include "testhome.h"

#include <QLocale>

namespace {

const Date now = Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(18, 0), Qt::LocalTime));

Account account(const QString &name, std::optional<QString> configDir = {})
{
    return Account{QUuid::createUuid(), name, name.left(1), std::move(configDir), std::nullopt};
}

UsageSnapshot snapshotFrom(Date fetchedAt)
{
    return UsageSnapshot{UsageWindow{42, {}}, {}, {}, {}, fetchedAt};
}

// What the remedies were asked to do, in order.
struct Calls {
    QStringList log;

    BannerRemedies remedies()
    {
        return {[this](const Account &a, const std::optional<QString> &banner) {
                    log.append("open " + a.name + (banner ? " with: " + *banner : QString(" without banner")));
                },
                [this](const Account &a) { log.append("refresh " + a.name); },
                [this](const Account &a) { log.append("fix " + a.name); }};
    }
};

}

class TestStatusBanner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void info_data()
    {
        QTest::addColumn<AccountStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("actionTitle");
        QTest::addColumn<QString>("actionCall");
        using Kind = AccountStatus::Kind;
        const Date until = Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(19, 5), Qt::LocalTime));
        QTest::newRow("rate limited without figures")
            << AccountStatus::rateLimited(until) << "Usage will show at 19:05."
            << "hourglass" << secondaryLabel() << ""
            << "";
        QTest::newRow("failed") << AccountStatus::failed("The usage service answered HTTP 500.")
                                << "The usage service answered HTTP 500."
                                << "exclamationmark.triangle.fill" << statusRed() << ""
                                << "";
        QTest::newRow("not signed in")
            << AccountStatus(Kind::notSignedIn)
            << "Not signed in for this profile yet. Sign in once in Claude Code \u2014 use the browser that's "
               "logged in to this account."
            << "person.crop.circle.badge.questionmark" << QColor(10, 132, 255) << "Sign In\u2026"
            << "open Work with: Sign in with the account you want for Work.";
        QTest::newRow("token expired")
            << AccountStatus(Kind::tokenExpired)
            << "Login token expired. Open Claude Code for this account once to renew it (Quotaring never refreshes "
               "tokens itself)."
            << "clock.badge.exclamationmark" << statusOrange() << "Open Claude Code"
            << "open Work without banner";
        QTest::newRow("keychain denied")
            << AccountStatus(Kind::keychainDenied)
            << "Keychain access was denied. Press Try Again and choose \u201CAllow\u201D when macOS asks."
            << "key.fill" << statusOrange() << "Try Again"
            << "refresh Work";
        QTest::newRow("unauthorized") << AccountStatus(
            Kind::unauthorized) << "Anthropic rejected the saved login. Open Claude Code for this account to renew it."
                                      << "lock.trianglebadge.exclamationmark" << statusOrange() << "Open Claude Code"
                                      << "open Work without banner";
    }

    void info()
    {
        QFETCH(AccountStatus, status);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        QFETCH(QString, actionTitle);
        QFETCH(QString, actionCall);
        Calls calls;
        AccountRuntime runtime;
        runtime.status = status;
        const std::optional<StatusBanner::Info> info =
            StatusBanner::info(account("Work", "/tmp/work"), runtime, calls.remedies());
        QVERIFY(info);
        QCOMPARE(info->text, text);
        QCOMPARE(info->icon, icon);
        QCOMPARE(info->color, color);
        QCOMPARE(info->action.has_value(), !actionTitle.isEmpty());
        if (info->action) {
            QCOMPARE(info->action->title, actionTitle);
            QVERIFY(calls.log.isEmpty());
            info->action->run();
            QCOMPARE(calls.log, QStringList{actionCall});
        }
    }

    void quietStates_data()
    {
        QTest::addColumn<AccountStatus>("status");
        QTest::addColumn<bool>("withSnapshot");
        using Kind = AccountStatus::Kind;
        QTest::newRow("idle") << AccountStatus(Kind::idle) << false;
        QTest::newRow("loading") << AccountStatus(Kind::loading) << false;
        QTest::newRow("ok") << AccountStatus(Kind::ok) << true;
        QTest::newRow("rate limited with cached figures") << AccountStatus::rateLimited(now.addSeconds(300)) << true;
    }

    void quietStates()
    {
        QFETCH(AccountStatus, status);
        QFETCH(bool, withSnapshot);
        AccountRuntime runtime;
        runtime.status = status;
        if (withSnapshot)
            runtime.snapshot = snapshotFrom(now);
        Calls calls;
        QVERIFY(!StatusBanner::info(account("Work"), runtime, calls.remedies()));
    }

    void dataAge()
    {
        AccountRuntime runtime;
        runtime.status = AccountStatus::failed("Network down");
        QCOMPARE(StatusBanner::dataAgeText(runtime, now), std::optional<QString>());
        runtime.snapshot = snapshotFrom(now.addSeconds(-5 * 60));
        QCOMPARE(StatusBanner::dataAgeText(runtime, now), std::optional<QString>("Showing data from 5 min ago."));
        QCOMPARE(StatusBanner::dataAgeText(runtime, now.addSeconds(-5 * 60 + 30)),
                 std::optional<QString>("Showing data from just now."));
    }

    void mismatchTexts_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<std::optional<QString>>("labelEmail");
        QTest::addColumn<QString>("detail");
        using Text = std::optional<QString>;
        QTest::newRow("both") << Text("ann@work.example") << Text("ann@home.example")
                              << "Says ann@home.example \u00B7 really ann@work.example";
        QTest::newRow("no label") << Text("ann@work.example") << Text() << "Says ? \u00B7 really ann@work.example";
        QTest::newRow("no profile e-mail")
            << Text() << Text("ann@home.example") << "Says ann@home.example \u00B7 really ?";
    }

    void mismatchTexts()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(std::optional<QString>, labelEmail);
        QFETCH(QString, detail);
        AccountRuntime runtime;
        runtime.profile = AccountProfile{email, {}, {}};
        runtime.labelEmail = labelEmail;
        QCOMPARE(LabelMismatchBanner::title(), QStringLiteral("/status shows the wrong account"));
        QCOMPARE(LabelMismatchBanner::detail(runtime), detail);
    }

    void mismatchAction_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("call");
        QTest::newRow("own profile folder")
            << std::optional<QString>("/tmp/work") << "Sign In Again\u2026"
            << "open Work with: Type /login and sign in as ann@work.example to fix the label.";
        QTest::newRow("default profile") << std::optional<QString>() << "Fix\u2026"
                                         << "fix Work";
    }

    void mismatchAction()
    {
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, title);
        QFETCH(QString, call);
        AccountRuntime runtime;
        runtime.profile = AccountProfile{"ann@work.example", {}, {}};
        runtime.labelEmail = "ann@home.example";
        Calls calls;
        const BannerAction action = LabelMismatchBanner::action(account("Work", configDir), runtime, calls.remedies());
        QCOMPARE(action.title, title);
        QVERIFY(calls.log.isEmpty());
        action.run();
        QCOMPARE(calls.log, QStringList{call});
    }
};

QUOTARING_TEST_MAIN(TestStatusBanner)
#include "tst_statusbanner.moc"
