/*
 * Tests how an account's usage and state become one ring of the dock, and how the list of rings
 * reaches the interface. DockRing::make turns an account, a usage value, staleness and the runtime
 * state into finished display values such as colour, arc, texts and the attention flag.
 * DockRingModel takes whole lists through setRings, compares each with the one before and signals
 * only what differs. Rings are matched by account id, so tests that call setRings repeatedly must
 * reuse the same Account. The last test loads a QML scroll container in a real engine.
 */
#include "colours.h"
#include "dockring.h"
#include "dockringmodel.h"
#include "docktarget.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>


Q_DECLARE_METATYPE(RingWindows)

namespace {
// Every call creates a new id, so two accounts made with the same badge are still different
// accounts to the model.
Account account(const QString &badge)
{
    return {QUuid::createUuid(), "Work", badge, std::nullopt, std::nullopt};
}

AccountRuntime withStatus(AccountStatus status)
{
    AccountRuntime runtime;
    runtime.status = status;
    return runtime;
}

// The status is ok on purpose: if a ring then asks for attention, only the two e-mail addresses
// can be the reason.
AccountRuntime withEmails(std::optional<QString> real, std::optional<QString> label)
{
    AccountRuntime runtime;
    runtime.status = AccountStatus::Kind::ok;
    runtime.profile = AccountProfile{real, std::nullopt, std::nullopt};
    runtime.labelEmail = label;
    return runtime;
}
}

class TestDockRing : public QObject
{
    Q_OBJECT

private slots:
    // The colour changes at 60 and 85, each limit belonging to the higher band. The arc is the
    // value divided by 100, kept between 0.015 and 1, while the text shows the rounded value
    // without any limit.
    void colourAndArc_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        // A missing value is not the same as 0: it gives grey, no arc at all and a dash instead of
        // a number.
        QTest::newRow("none") << std::optional<double>() << srgb(0.56, 0.56, 0.58) << 0.0 << "—";
        QTest::newRow("0 still shows an arc") << std::optional<double>(0) << statusGreen() << 0.015 << "0%";
        // Only the arc is clamped. The text still shows the negative number.
        QTest::newRow("below 0") << std::optional<double>(-3) << statusGreen() << 0.015 << "-3%";
        // The colour is chosen before rounding, so a ring can read 60% and still be green.
        QTest::newRow("59.9") << std::optional<double>(59.9) << statusGreen() << 0.599 << "60%";
        QTest::newRow("60") << std::optional<double>(60) << statusOrange() << 0.6 << "60%";
        QTest::newRow("84.9") << std::optional<double>(84.9) << statusOrange() << 0.849 << "85%";
        QTest::newRow("85") << std::optional<double>(85) << statusRed() << 0.85 << "85%";
        // 130 / 100 = 1.3 would be more than one turn, so the arc stops at 1.
        QTest::newRow("130 is a full circle") << std::optional<double>(130) << statusRed() << 1.0 << "130%";
    }

    void colourAndArc()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(QColor, colour);
        QFETCH(double, progress);
        QFETCH(QString, text);
        const DockRing ring = DockRing::make(account("W"), value, false, std::nullopt);
        QCOMPARE(ring.colour, colour);
        QCOMPARE(ring.progress, progress);
        QCOMPARE(ring.percentText, text);
        // With fresh data only a missing value dims the text. Staleness, the other cause, is
        // tested on its own below.
        QCOMPARE(ring.percentDimmed, !value.has_value());
    }

    void staleDataDimsOnlyTheText()
    {
        const DockRing fresh = DockRing::make(account("W"), 42, false, std::nullopt);
        const DockRing stale = DockRing::make(account("W"), 42, true, std::nullopt);
        QVERIFY(!fresh.percentDimmed);
        QVERIFY(stale.percentDimmed);
        QCOMPARE(stale.colour, fresh.colour);
        QCOMPARE(stale.progress, fresh.progress);
    }

    // Up to two characters use size 12. A third one brings it down to 10 so that the badge still
    // fits.
    void badge_data()
    {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("size");
        QTest::newRow("two letters") << "AB" << "AB" << 12;
        QTest::newRow("three letters") << "ABC" << "ABC" << 10;
        // An empty badge gets a question mark, so the ring is never without a label.
        QTest::newRow("empty") << "" << "?" << 12;
        // Each emoji takes two UTF-16 units, so QString::size() is 4 here. The size must follow
        // the characters a reader sees, or this badge would be treated as a long one.
        QTest::newRow("two emoji") << "🦊🐙" << "🦊🐙" << 12;
    }

    void badge()
    {
        QFETCH(QString, badge);
        QFETCH(QString, shown);
        QFETCH(int, size);
        const Account owner = account(badge);
        const DockRing ring = DockRing::make(owner, 10, false, std::nullopt);
        QCOMPARE(ring.badgeText, shown);
        QCOMPARE(ring.badgeFontSize, size);
        // The tooltip is the account's name, whatever the badge shows.
        QCOMPARE(ring.tooltip, owner.name);
    }

    // The dot is for failures, login trouble and mixed-up accounts. Idle, loading and rate-limited
    // accounts stay without it, and so does one that has no runtime entry yet.
    void attention_data()
    {
        QTest::addColumn<std::optional<AccountRuntime>>("runtime");
        QTest::addColumn<bool>("dot");
        QTest::newRow("no entry") << std::optional<AccountRuntime>() << false;
        QTest::newRow("ok") << std::optional(withStatus(AccountStatus::Kind::ok)) << false;
        QTest::newRow("idle") << std::optional(withStatus(AccountStatus::Kind::idle)) << false;
        QTest::newRow("loading") << std::optional(withStatus(AccountStatus::Kind::loading)) << false;
        QTest::newRow("rate limited") << std::optional(withStatus(AccountStatus::rateLimited(Date{}))) << false;
        QTest::newRow("failed") << std::optional(withStatus(AccountStatus::failed("x"))) << true;
        QTest::newRow("not signed in") << std::optional(withStatus(AccountStatus::Kind::notSignedIn)) << true;
        QTest::newRow("token expired") << std::optional(withStatus(AccountStatus::Kind::tokenExpired)) << true;
        QTest::newRow("keychain denied") << std::optional(withStatus(AccountStatus::Kind::keychainDenied)) << true;
        QTest::newRow("unauthorized") << std::optional(withStatus(AccountStatus::Kind::unauthorized)) << true;
        // The profile's address and the label's address name different accounts, which is worth a
        // dot even though the status is ok.
        QTest::newRow("e-mails differ") << std::optional(withEmails("a@x.com", "b@x.com")) << true;
        // Addresses are compared without regard to case, so a different spelling of the same one
        // raises no warning.
        QTest::newRow("e-mails differ in case only") << std::optional(withEmails("A@x.com", "a@X.com")) << false;
        // A mismatch needs both addresses. If either is missing, as here or in the next row, there
        // is nothing to compare.
        QTest::newRow("no label e-mail") << std::optional(withEmails("a@x.com", std::nullopt)) << false;
        QTest::newRow("no profile e-mail") << std::optional(withEmails(std::nullopt, "a@x.com")) << false;
    }

    void attention()
    {
        QFETCH(std::optional<AccountRuntime>, runtime);
        QFETCH(bool, dot);
        QCOMPARE(ringNeedsAttention(runtime), dot);
        // The flag stored in the ring must agree with the free function, so both are checked
        // against the same column.
        QCOMPARE(DockRing::make(account("W"), 10, false, runtime).needsAttention, dot);
    }

    // After the name a screen reader hears both windows in words and why the
    // account needs attention; the usage never renames the ring.
    void accessibleDescription_data()
    {
        QTest::addColumn<RingWindows>("windows");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<std::optional<AccountRuntime>>("runtime");
        QTest::addColumn<QString>("description");
        // 7.4 is read out as 7%, rounded like the text in the ring.
        const RingWindows both{42, 7.4};
        QTest::newRow("both windows") << both << false << std::optional<AccountRuntime>()
                                      << "5-hour window 42%, weekly window 7%.";
        // With both windows missing, one short sentence replaces two dashes. If only one is
        // missing, as in the next row, both are still named.
        QTest::newRow("no usage yet") << RingWindows{} << false << std::optional<AccountRuntime>() << "No usage yet.";
        QTest::newRow("one window") << RingWindows{90, std::nullopt} << false << std::optional<AccountRuntime>()
                                    << "5-hour window 90%, weekly window \u2014.";
        // Staleness adds a sentence and leaves the figures in place.
        QTest::newRow("stale") << both << true << std::optional<AccountRuntime>()
                               << "5-hour window 42%, weekly window 7%. Figures are not current.";
        QTest::newRow("rejected login")
            << both << false << std::optional(withStatus(AccountStatus::Kind::unauthorized))
            << "5-hour window 42%, weekly window 7%. Anthropic rejected the saved login. Open Claude Code for this "
               "account to renew it.";
        // The failure's own message goes at the end as it is, with no full stop added.
        QTest::newRow("failed fetch") << RingWindows{} << false
                                      << std::optional(withStatus(AccountStatus::failed(QStringLiteral("HTTP 500"))))
                                      << "No usage yet. HTTP 500";
        // The status is ok here, so the sentence comes from the differing e-mail addresses alone.
        QTest::newRow("label mix-up") << both << false
                                      << std::optional(withEmails(QStringLiteral("me@example.com"),
                                                                  QStringLiteral("other@example.com")))
                                      << "5-hour window 42%, weekly window 7%. /status shows the wrong account.";
    }

    void accessibleDescription()
    {
        QFETCH(RingWindows, windows);
        QFETCH(bool, stale);
        QFETCH(std::optional<AccountRuntime>, runtime);
        QFETCH(QString, description);
        // The session window is passed twice: once as the value the ring draws, and once within
        // the pair that is read out.
        const DockRing ring = DockRing::make(account("W"), windows.session, stale, runtime, windows);
        QCOMPARE(ring.accessibleDescription, description);
        QCOMPARE(ring.tooltip, QStringLiteral("Work"));
    }

    // A warning a ring did not have is announced once, with its account; the
    // usage changing, a warning going and the same warning again are not.
    void aNewWarningIsAnnounced()
    {
        // One account serves the whole test. A new one for each call would have a new id and look
        // like another ring instead of a changed one.
        const Account work = account("W");
        const std::optional<AccountRuntime> fine = withStatus(AccountStatus::Kind::ok);
        const std::optional<AccountRuntime> failing = withStatus(AccountStatus::failed(QStringLiteral("HTTP 500")));
        const std::optional<AccountRuntime> otherFailure = withStatus(AccountStatus::failed(QStringLiteral("HTTP 502")));
        DockRingModel model;
        QSignalSpy announced(&model, &DockRingModel::announced);
        model.setRings({DockRing::make(work, 10, false, fine)});
        // The usage crosses into the red band, but that is not a warning, so nothing is announced.
        model.setRings({DockRing::make(work, 90, false, fine)});
        QCOMPARE(announced.size(), 0);
        model.setRings({DockRing::make(work, 90, false, failing)});
        QCOMPARE(announced.size(), 1);
        QCOMPARE(model.announcement(), QStringLiteral("Work: HTTP 500"));
        // Only the usage changes while the failure stays, so the count stays at 1.
        model.setRings({DockRing::make(work, 97, false, failing)});
        QCOMPARE(announced.size(), 1);
        // Going straight from one failure to another counts as new, because the warning's text
        // differs.
        model.setRings({DockRing::make(work, 97, false, otherFailure)});
        QCOMPARE(announced.size(), 2);
        QCOMPARE(model.announcement(), QStringLiteral("Work: HTTP 502"));
        // The ring has to lose its warning in between. After that the same HTTP 500 is new again,
        // which brings the count to 3 and not 4, as the recovery itself is silent.
        model.setRings({DockRing::make(work, 97, false, fine)});
        model.setRings({DockRing::make(work, 97, false, failing)});
        QCOMPARE(announced.size(), 3);
        QCOMPARE(model.announcement(), QStringLiteral("Work: HTTP 500"));
    }

    void theModelUpdatesRingsInPlace()
    {
        const Account work = account("W");
        const Account home = account("H");
        DockRingModel model;
        // The tester watches the model's signals during every setRings call below and reports a
        // broken model rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies are created before the first setRings so that the initial reset and count
        // change are included in the totals.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &DockRingModel::countChanged);
        // Going from no rings to two is a new list, so it takes a reset, and the count changes
        // once.
        model.setRings({DockRing::make(work, 10, false, std::nullopt), DockRing::make(home, 20, false, std::nullopt)});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(counts.count(), 1);

        // The same accounts: only the changed ring is announced, no reset.
        model.setRings({DockRing::make(work, 10, false, std::nullopt), DockRing::make(home, 70, false, std::nullopt)});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(changes.count(), 1);
        // The first argument of dataChanged is the top left index. Row 1 shows that the unchanged
        // ring in row 0 was left out.
        QCOMPARE(changes[0][0].value<QModelIndex>().row(), 1);
        // 70 lies between 60 and 85, so the ring has turned from green to orange and the model
        // already returns the new colour.
        QCOMPARE(model.data(model.index(1), DockRingModel::RingColorRole).value<QColor>(), statusOrange());
        QCOMPARE(model.data(model.index(1), DockRingModel::TargetRole).toString(), "account(" + uuidText(home.id) + ")");

        // Another order is another list.
        model.setRings({DockRing::make(home, 70, false, std::nullopt), DockRing::make(work, 10, false, std::nullopt)});
        QCOMPARE(resets.count(), 2);
        // Rows are looked up by the target's text and follow the new order: work was in row 0 and
        // is now in row 1.
        QCOMPARE(model.rowOfTarget(DockTarget::account(work.id).text()), 1);
        // An unknown account and a target that is no account both give -1 instead of a row.
        QCOMPARE(model.rowOfTarget(DockTarget::account(QUuid::createUuid()).text()), -1);
        QCOMPARE(model.rowOfTarget(QStringLiteral("projects")), -1);
        // The reordering caused a reset, but there are still two rings, so countChanged was not
        // emitted again.
        QCOMPARE(counts.count(), 1);
        model.setRings({});
        QCOMPARE(model.rowCount(), 0);
        // Emptying the list changes the number of rings from 2 to 0, which is the second change.
        QCOMPARE(counts.count(), 2);
    }

    // The container is as tall as its content, but at least 1 and at most maxHeight, which the
    // test sets to 500. It overflows only when the content is really taller than that.
    void cappedScroll_data()
    {
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("shorter than the room") << 320.0 << 320.0 << false;
        QTest::newRow("taller than the room") << 800.0 << 500.0 << true;
        // Exactly 500 still fits, so the comparison must be strict, or a full but fitting list
        // would get a scroll indicator.
        QTest::newRow("as tall as the room") << 500.0 << 500.0 << false;
        // Content that has not been measured yet has height 0. The container keeps a height of 1
        // and must not count as overflowing.
        QTest::newRow("before measuring") << 0.0 << 1.0 << false;
    }

    void cappedScroll()
    {
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, height);
        QFETCH(bool, scrolls);
        QQmlEngine engine;
        // The Quotaring module is looked up in the program's resources, so the engine has to know
        // this path before the component is loaded.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Quotaring\n"
                                            "CappedScroll { width: 300; maxHeight: 500\n"
                                            "  Rectangle { objectName: \"content\"; width: 300; height: 10 } }"),
                          QUrl("qrc:/cappedscroll.qml"));
        // create() hands the object to the caller. Being declared after the engine and the
        // component, it is also destroyed before them.
        std::unique_ptr<QObject> scroll(component.create());
        QVERIFY2(scroll, qPrintable(component.errorString()));
        // The content starts at height 10 and is resized only now, so the checks below also prove
        // that the container follows later changes.
        scroll->findChild<QQuickItem *>("content")->setHeight(contentHeight);
        QCOMPARE(scroll->property("height").toReal(), height);
        QCOMPARE(scroll->property("contentHeight").toReal(), contentHeight);
        // The height alone cannot tell a list that just fits from a longer one, as both give 500,
        // so overflows is checked separately.
        QCOMPARE(scroll->property("overflows").toBool(), scrolls);
        // The scroll indicator shows only while the content is taller than the room.
        const QObject *indicator = scroll->findChild<QObject *>("scrollIndicator");
        QVERIFY(indicator);
        QCOMPARE(indicator->property("visible").toBool(), scrolls);
    }
};

// cappedScroll creates Qt Quick items, which need a GUI application, hence the GUI form of the
// test main.
QUOTARING_GUI_TEST_MAIN(TestDockRing)
#include "tst_dockring.moc"
