/*
 * Shows the card, the welcome page and the projects header in a real QML window and checks what is
 * visible, where it lies and what a screen reader is told. init() prepares the clock, two
 * accounts, the store, the dock and the engine, and lets the launch refresh end. A test that needs
 * a certain state stores it with setRuntime() before it shows the page, so the page starts from
 * that state. pageHost() supplies the bubble's frame, QuickPage the window, the item lookup and
 * the pictures, and cleanup() closes the page before the objects it uses are gone.
 */
#include "accountstorehelpers.h"
#include "claudecodelauncher.h"
#include "docknavigation.h"
#include "launchnotes.h"
#include "quickpage.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Pulls the statically linked QML plugin into the test, for the import of Quotaring in the host
// below. It stands outside the unnamed namespace, since it refers to a symbol the plugin defines.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// A page as the dock's bubble holds it: `width` wide without the arrow's
// room, padded 14, on the bubble's dark grey.
QByteArray pageHost(int width, const QByteArray &type, const QByteArray &bindings)
{
    // The type and the bindings are pasted into the text as they are, so the bindings can reach
    // the host's properties through parent. The width goes inwards: a host of 287 leaves the page
    // 287 - 28 = 259. The height goes outwards, from the page's implicit height plus 28, so the
    // host grows with its content.
    return R"(
import QtQuick
import Quotaring

Rectangle {
    property QtObject store
    property DockNavigation dock
    property string accountId

    width: )"
        + QByteArray::number(width) + R"(
    height: page.implicitHeight + 28
    radius: 16
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.1)

    )" + type
        + R"( {
        id: page
        x: 14
        y: 14
        width: parent.width - 28
        )"
        + bindings + R"(
    }
}
)";
}

// The card's bubble is 296 wide, the welcome and projects pages' 340, both with 9 of arrow room.
const QByteArray cardHost =
    pageHost(287, "AccountBubble", "objectName: 'accountBubble'; store: parent.store; dock: parent.dock; accountId: parent.accountId");

// Reset times count from the reading, not from now: with a reading 70 seconds old, the session's
// reset lies 70 seconds nearer than 2 h 17 min. Without an Opus window this gives three sections.
UsageSnapshot snapshotAt(Date fetchedAt)
{
    return UsageSnapshot{UsageWindow{42.4, fetchedAt.addSeconds(2 * 3600 + 17 * 60)},
                         UsageWindow{63, fetchedAt.addSeconds(3 * 86400)},
                         {},
                         UsageWindow{12, fetchedAt.addSeconds(3 * 86400)},
                         fetchedAt};
}

}

// The card's layout over a real store: which parts show, and with the
// environment switch QUOTARING_SCREENSHOTS=<folder> the pictures of each state.
class TestAccountBubbleView : public QObject, QuickPage {
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;
    Account m_work;
    Account m_home;

    void setRuntime(const Account &account, const std::function<void(AccountRuntime &)> &change)
    {
        AccountRuntime runtime = m_store->runtime(account.id);
        change(runtime);
        m_store->storeRuntime(runtime, account.id);
    }

    // The organisation repeats the e-mail, so the subtitle is the address alone. With no time
    // given, the runtime has a profile but no snapshot, as for an account that is known but has no
    // reading.
    AccountRuntime signedIn(AccountStatus status, std::optional<Date> fetchedAt)
    {
        AccountRuntime runtime;
        runtime.status = status;
        runtime.profile = AccountProfile{"ann@example.com", "ann@example.com's Organization", "Max"};
        if (fetchedAt)
            runtime.snapshot = snapshotAt(*fetchedAt);
        return runtime;
    }

    // The work account's card under a new name, signed in.
    bool showRenamed(const QString &name)
    {
        Account renamed = m_work;
        renamed.name = name;
        // The update's own refresh finds no login; the reading shown is set after it.
        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.status = AccountStatus::Kind::keychainDenied; });
        // The launch refresh had left the status at notSignedIn, which is why it was just moved to
        // keychainDenied: the wait below now ends when this update's refresh has written
        // notSignedIn again, not at once. Otherwise that refresh could come late and overwrite the
        // reading.
        m_store->updateAccount(renamed);
        if (!QTest::qWaitFor([&] { return m_store->runtime(m_work.id).status == AccountStatus::Kind::notSignedIn; }))
            return false;
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-70));
        });
        // The old copy will do: showCard() takes just the id from it, and the card reads the new
        // name from the store.
        return showCard(m_work);
    }

    // Fills the three properties that cardHost passes on to the card. The store goes as a QObject
    // pointer because the host declares it as QtObject, while the dock is declared by its own
    // type. The engine must have been started before.
    bool showCard(const Account &account)
    {
        return show(cardHost,
                    {{"store", QVariant::fromValue<QObject *>(m_store.get())},
                     {"dock", QVariant::fromValue(m_dock.get())},
                     {"accountId", uuidText(account.id)}});
    }

    // The shown usage rows, found in the visual tree (the repeated rows are not QObject children).
    static int usageSections(QQuickItem *item)
    {
        // A shown section has one visible usedText, so counting these counts the sections. The
        // comparison gives 1 or 0 for the item itself, and the recursion adds what lies below it.
        int count = item->objectName() == "usedText" && item->isVisible();
        for (QQuickItem *child : item->childItems())
            count += usageSections(child);
        return count;
    }
    int usageSections() const { return usageSections(root()); }

    // The item's box in another item's coordinates.
    static QRectF box(QQuickItem *item, QQuickItem *in)
    {
        return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
    }

    // Tab from the account menu round the card: each stop's role, name and description.
    QStringList tabStops()
    {
        QQuickItem *first = item("accountMenuButton");
        first->forceActiveFocus(Qt::TabFocusReason);
        QStringList stops;
        // Ends when the focus has come round to the first stop, which counts from the second step
        // on. The limit of 20 stops the walk if the focus never returns there.
        for (int i = 0; i < 20; ++i) {
            QQuickItem *focused = window()->activeFocusItem();
            if (!focused || (i > 0 && focused == first))
                break;
            QAccessibleInterface *stop = QAccessible::queryAccessibleInterface(focused);
            // Written down as a line instead of failing here, so that the comparison of the lists
            // names the item.
            if (!stop) {
                stops.append("not accessible: " + focused->objectName());
            } else {
                const QAccessible::Role role = stop->role();
                // The three roles the rows expect get a word; another role shows as its number, so
                // a failed comparison tells what was found.
                QString line = (role == QAccessible::StaticText    ? "text: "
                                : role == QAccessible::ProgressBar ? "bar: "
                                : role == QAccessible::Button      ? "button: "
                                                                   : "role " + QString::number(role) + ": ")
                    + stop->text(QAccessible::Name);
                if (const QString description = stop->text(QAccessible::Description); !description.isEmpty())
                    line += " | " + description;
                stops.append(line);
            }
            QTest::keyClick(window(), Qt::Key_Tab);
        }
        return stops;
    }

public:
    TestAccountBubbleView()
        : QuickPage(Lookup::children)
    {
    }

private slots:
    void init()
    {
        // The home is reset before the account list is stored, and the list is stored before the
        // store that reads it is made. The clock comes before the store too, so the launch refresh
        // already runs on the fixed time.
        resetHome();
        m_clock = std::make_unique<FixedClock>();
        // Fixed ids, so the pictures keep their colours (indigo and teal).
        m_work = Account{QUuid("A1B2C3D4-0000-4000-8000-000000000001"), "Work", "W", profilePath(".claude-work"), {}};
        m_home = Account{QUuid("A1B2C3D4-0000-4000-8000-000000000003"), "Home", "H", {}, {}};
        storeAccountList({m_work, m_home});
        m_store = std::make_unique<AccountStore>();
        // The launch refresh finds no logins; each test then sets the state it shows.
        QVERIFY(waitForLaunch(*m_store));
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
        startEngine();
    }

    // The page goes first, since its bindings still refer to the dock and the store; the clock
    // goes last.
    void cleanup()
    {
        closePage();
        m_dock.reset();
        m_store.reset();
        m_clock.reset();
    }

    void waitingForTheFirstReading()
    {
        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.status = AccountStatus::Kind::loading; });
        QVERIFY(showCard(m_work));
        QCOMPARE(text("name"), "Work");
        // The runtime has no profile yet, so there is no plan to show and the subtitle falls back
        // to the folder.
        QVERIFY(!shows("plan"));
        QCOMPARE(text("subtitle"), "~/.claude-work");
        QVERIFY(!shows("labelMismatchBanner"));
        QVERIFY(!shows("statusBanner"));
        QVERIFY(shows("loadingRow"));
        QCOMPARE(usageSections(), 0);
        QVERIFY(shows("openClaudeCode"));
        QCOMPARE(text("openChat"), "Claude.ai");
        QVERIFY(!shows("dayStrip"));
        // The launch refresh ended at this same fixed time, so the footer has no minutes to tell.
        QCOMPARE(text("footerStatus"), "Updated just now");
        QCOMPARE(text("footerInterval"), "\u00B7 every 1 min");
        picture("card-loading");
    }

    // A launch that found no terminal is told under the card's buttons, for its account only.
    void noTerminalIsToldUnderTheButtons()
    {
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-70));
        });
        LaunchNotes::instance().setNote(m_work.id, launchFailureNote(LaunchError::noTerminal));
        // The notes are shared by the whole process and the account ids are the same in each test,
        // so a note left behind would show on the cards of later tests. The guard clears it even
        // when a check ends the test early.
        const auto clear = qScopeGuard([&] { LaunchNotes::instance().setNote(m_work.id, {}); });
        QVERIFY(showCard(m_work));
        QCOMPARE(text("launchNote"), "No terminal found: install one, or set TERMINAL.");
        QVERIFY(shows("launchNote"));
        QVERIFY(box(item("launchNote"), root()).top() >= box(item("openClaudeCode"), root()).bottom());
        QCOMPARE(outsideRoot(), QStringList());
        picture("card-no-terminal");
        closePage();

        startEngine();
        QVERIFY(showCard(m_home));
        QVERIFY(!shows("launchNote"));
    }

    void freshReading()
    {
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-70));
        });
        QVERIFY(showCard(m_work));
        QVERIFY(shows("plan"));
        QCOMPARE(text("subtitle"), "ann@example.com");
        QVERIFY(!shows("loadingRow"));
        QVERIFY(!shows("statusBanner"));
        QCOMPARE(usageSections(), 3);
        QCOMPARE(text("footerStatus"), "Updated 1 min ago");
        QCOMPARE(unreadableTexts(), QStringList());
        picture("card-fresh");
    }

    // However long the name, the header, the menu button and every row stay
    // inside the card; the name gives way.
    void longNamesGiveWay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("picture");
        // An empty picture name means that no picture is taken. These first names, in several
        // scripts, show that a short name is not shortened without need.
        QTest::newRow("fits") << "Side projects" << false << "";
        for (const char *shortName : {"Home", "Ho", "Expired Token", "Rate Limited", "Work \U0001F680", "\u4ED5\u4E8B",
                                      "\u0639\u0645\u0644"})
            QTest::newRow(shortName) << QString::fromUtf8(shortName) << false << "";
        // 13 characters fit in the first row and 18 do not here, so the limit lies between the
        // two.
        QTest::newRow("18 characters") << "Side projects 2025" << true << "";
        QTest::newRow("46 characters") << "Side projects 2025 with a much longer name too" << true << "card-long-name";
        QTest::newRow("emoji, CJK and Arabic")
            << "Work \U0001F680 \u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0 \u0641\u0631\u064A\u0642 \u0627\u0644\u0639\u0645\u0644" << true
            << "card-long-name-scripts";
    }

    void longNamesGiveWay()
    {
        QFETCH(QString, name);
        QFETCH(bool, truncated);
        QFETCH(QString, picture);
        // Set before the page is shown, so that it covers the first layout: Qt Quick merely warns
        // when items keep asking for a new polish, and the test would pass in spite of it.
        QTest::failOnWarning(QRegularExpression("Polish loop"));
        QVERIFY(showRenamed(name));
        QVERIFY(shows("plan"));
        QCOMPARE(item("name")->property("truncated").toBool(), truncated);
        QQuickItem *card = item("accountBubble");
        // The host's 287 less 14 on each side, so 259: a long name must not stretch the card.
        QCOMPARE(card->width(), 287.0 - 28);
        for (const char *part : {"accountMenuButton", "plan", "subtitle"}) {
            QQuickItem *shown = item(part);
            const QRectF inCard = shown->mapRectToItem(card, QRectF(0, 0, shown->width(), shown->height()));
            QVERIFY2(inCard.left() >= 0 && inCard.right() <= card->width(), part);
        }
        // The plan may touch the name's right edge but not overlap it.
        QVERIFY(item("plan")->mapToItem(card, QPointF(0, 0)).x()
                >= item("name")->mapToItem(card, QPointF(item("name")->width(), 0)).x());
        // The variable fetched above has the same name as the method and hides it, hence the
        // explicit this.
        if (!picture.isEmpty())
            this->picture(picture);
    }

    // A name in any script starts at the edge where the address below it
    // starts, also when it is shortened.
    void theNameStartsAboveTheAddress_data()
    {
        // The first row fits; the others are shortened, where a right-to-left text could end up at
        // the opposite edge. The Latin row shows that the same rule holds for left-to-right names.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("Hebrew") << "\u05E2\u05D1\u05D5\u05D3\u05D4" << false;
        QTest::newRow("Hebrew, shortened")
            << "\u05E6\u05D5\u05D5\u05EA \u05D4\u05EA\u05E9\u05EA\u05D9\u05EA \u05D5\u05D4\u05D0\u05DE\u05D9\u05E0\u05D5\u05EA "
               "\u05E9\u05DC \u05D4\u05E4\u05DC\u05D8\u05E4\u05D5\u05E8\u05DE\u05D4" << true;
        QTest::newRow("Arabic, shortened")
            << "\u0641\u0631\u064A\u0642 \u0627\u0644\u0639\u0645\u0644 \u0627\u0644\u0645\u0634\u062A\u0631\u0643 "
               "\u0644\u0644\u0645\u0646\u0635\u0629 \u0648\u0627\u0644\u0645\u0648\u062B\u0648\u0642\u064A\u0629" << true;
        QTest::newRow("Latin, shortened") << "Platform Reliability Team, Shared Account No. 07" << true;
    }

    void theNameStartsAboveTheAddress()
    {
        QFETCH(QString, name);
        QFETCH(bool, truncated);
        QVERIFY(showRenamed(name));
        QVERIFY(waitForPolish());
        QCOMPARE(item("name")->property("truncated").toBool(), truncated);
        // An item's box can be wider than its text, so a name drawn at the wrong edge could still
        // have the right box; the place of the text itself is compared.
        const QRectF nameInk = ink(item("name"));
        const QRectF addressInk = ink(item("subtitle"));
        // Two empty rectangles would both start at 0 and pass the comparison below.
        QVERIFY(!nameInk.isEmpty() && !addressInk.isEmpty());
        QVERIFY2(qAbs(nameInk.left() - addressInk.left()) <= 2,
                 qPrintable(QString("name at %1, address at %2").arg(nameInk.left()).arg(addressInk.left())));
    }

    // A figure far out of range (a service answering 1e308) stays one shortened line inside the card.
    void outOfRangeFiguresStayInside()
    {
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-70));
            // Near the largest double but still finite; written out in full it has 309 digits.
            runtime.snapshot->fiveHour->utilization = 1e308;
        });
        QVERIFY(showCard(m_work));
        QVERIFY(waitForPolish());
        QCOMPARE(root()->width(), 287.0);
        QTRY_COMPARE(outsideRoot(), QStringList());
        QList<QQuickItem *> used;
        for (QQuickItem *shown : all("usedText", root()))
            used.append(shown);
        QVERIFY(used.first()->property("truncated").toBool());
        // Wrapping would keep the text inside the card's width too, but let the card grow in
        // height, so the line count is checked as well.
        QCOMPARE(used.first()->property("lineCount").toInt(), 1);
    }

    void staleReading()
    {
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            // Limited for another 240 seconds, with a reading 12 minutes old. As there is a
            // reading to show, the limit gives no banner here; the same status without a reading
            // does give one in statusBanners().
            runtime =
                signedIn(AccountStatus::rateLimited(m_clock->now.addSeconds(240)), m_clock->now.addSeconds(-12 * 60));
            // 180 seconds between fetches, told in the footer as "every 3 min".
            runtime.pace = 180;
        });
        QVERIFY(showCard(m_work));
        QVERIFY(!shows("statusBanner"));
        QCOMPARE(usageSections(), 3);
        QCOMPARE(text("footerInterval"), "\u00B7 limited, every 3 min");
        picture("card-stale");
    }

    void statusBanners_data()
    {
        // The action is empty where the banner has no button, as for a failed fetch and a rate
        // limit. withReading decides whether the banner also tells the age of the data, since
        // without a reading there is no age.
        QTest::addColumn<AccountStatus>("status");
        QTest::addColumn<bool>("withReading");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        using Kind = AccountStatus::Kind;
        QTest::newRow("failed") << AccountStatus::failed(
            "The network connection was lost while Quotaring asked Anthropic for this account's usage.")
                                << true << ""
                                << "card-banner-failed";
        QTest::newRow("not signed in") << AccountStatus(Kind::notSignedIn) << false << "Sign In\u2026"
                                       << "card-banner-not-signed-in";
        QTest::newRow("token expired") << AccountStatus(Kind::tokenExpired) << false << "Open Claude Code"
                                       << "card-banner-token-expired";
        QTest::newRow("keychain denied") << AccountStatus(Kind::keychainDenied) << false << "Try Again"
                                         << "card-banner-keychain-denied";
        QTest::newRow("unauthorized") << AccountStatus(Kind::unauthorized) << true << "Open Claude Code"
                                      << "card-banner-unauthorized";
        QTest::newRow("rate limited") << AccountStatus::rateLimited(Date::fromUnixSeconds(1740818700)) << false << ""
                                      << "card-banner-rate-limited";
    }

    void statusBanners()
    {
        QFETCH(AccountStatus, status);
        QFETCH(bool, withReading);
        QFETCH(QString, action);
        QFETCH(QString, name);
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            // One branch is wrapped in std::optional because a Date and std::nullopt have no
            // common type.
            runtime = signedIn(status, withReading ? std::optional(m_clock->now.addSeconds(-5 * 60)) : std::nullopt);
            // The service's 429 also slows the account down, as the refresh does.
            if (status.kind() == AccountStatus::Kind::rateLimited)
                runtime.pace = 180;
        });
        QVERIFY(showCard(m_work));
        QVERIFY(shows("statusBanner"));
        QVERIFY(!shows("loadingRow"));
        QCOMPARE(shows("dataAge"), withReading);
        QCOMPARE(shows("bannerAction"), !action.isEmpty());
        if (!action.isEmpty()) {
            QCOMPARE(text("bannerAction"), action);
            // Reached by Tab, the button says what it mends.
            QCOMPARE(QAccessible::queryAccessibleInterface(item("bannerAction"))->text(QAccessible::Description),
                     text("bannerText"));
        }
        // A message cut short could lose its advice, so the banner has to grow instead.
        QCOMPARE(item("bannerText")->property("truncated").toBool(), false);
        if (status.kind() == AccountStatus::Kind::rateLimited)
            QCOMPARE(text("footerInterval"), "\u00B7 limited, every 3 min");
        QTRY_COMPARE(outsideRoot(), QStringList());
        QCOMPARE(unreadableTexts(), QStringList());
        picture(name);
    }

    // Tab reads the whole card in its order: the warnings, each usage figure
    // with its reset time, and the buttons, each with what a screen reader says.
    void tabReadsTheCardInOrder_data()
    {
        QTest::addColumn<AccountStatus>("status");
        QTest::addColumn<bool>("withReading");
        QTest::addColumn<bool>("mixedUp");
        QTest::addColumn<QStringList>("stops");
        using Kind = AccountStatus::Kind;
        // The 42.4 of the reading is told as 42%, and a reset in 20 whole hours keeps its "0m".
        // There are two figures, as the reading set in the test has neither an Opus nor a Sonnet
        // window.
        const QStringList figures{"bar: Current session | 42% Used. Resets in 2h 17m",
                                  "bar: All models | 63% Used. Resets in 20h 0m"};
        const QStringList buttons{"button: Claude Code", "button: Claude.ai"};
        const QString unauthorized = "Anthropic rejected the saved login. Open Claude Code for this account to renew it.";
        QTest::newRow("fresh reading") << AccountStatus(Kind::ok) << true << false
                                       << QStringList{"button: Account menu"} + figures + buttons;
        // The figures stay after a failure, and the age of the reading becomes the warning's
        // description. A failed status has no button, so none stands between the warning and the
        // figures.
        QTest::newRow("failed, with the last reading")
            << AccountStatus::failed("HTTP 500") << true << false
            << QStringList{"button: Account menu", "text: HTTP 500 | Showing data from 1 min ago."} + figures + buttons;
        QTest::newRow("login rejected, no reading")
            << AccountStatus(Kind::unauthorized) << false << false
            << QStringList{"button: Account menu", "text: " + unauthorized, "button: Open Claude Code | " + unauthorized}
                + buttons;
        QTest::newRow("waiting for the first reading")
            << AccountStatus(Kind::loading) << false << false
            << QStringList{"button: Account menu", "text: Fetching real usage\u2026"} + buttons;
        QTest::newRow("label mixed up")
            << AccountStatus(Kind::ok) << true << true
            << QStringList{"button: Account menu", "text: /status shows the wrong account. Says a@b.io \u00B7 really c@d.io",
                           "button: Fix\u2026 | /status shows the wrong account. Says a@b.io \u00B7 really c@d.io"}
                + figures + buttons;
    }

    void tabReadsTheCardInOrder()
    {
        QFETCH(AccountStatus, status);
        QFETCH(bool, withReading);
        QFETCH(bool, mixedUp);
        // The mixed-up row expects the Fix button, which the default-profile account gives; the
        // other rows use the account with its own folder.
        const Account &account = mixedUp ? m_home : m_work;
        setRuntime(account, [&](AccountRuntime &runtime) {
            runtime = signedIn(status, std::nullopt);
            const Date now = m_clock->now;
            // Resets count from now here, unlike in snapshotAt(), so that the expected texts come
            // out exactly: 2 * 3600 + 17 * 60 seconds are "2h 17m", though the reading itself is
            // 70 seconds old.
            if (withReading)
                runtime.snapshot = UsageSnapshot{UsageWindow{42.4, now.addSeconds(2 * 3600 + 17 * 60)},
                                                 UsageWindow{63, now.addSeconds(20 * 3600)}, {}, {}, now.addSeconds(-70)};
            if (mixedUp) {
                runtime.profile->email = "c@d.io";
                runtime.labelEmail = "a@b.io";
            }
        });
        // As with a screen reader on.
        QAccessible::setActive(true);
        // The switch holds for the whole process, so it is turned off again even when a check ends
        // the test early.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QVERIFY(showCard(account));
        QTEST(tabStops(), "stops");
    }

    void longMessageWraps()
    {
        setRuntime(m_work, [](AccountRuntime &runtime) {
            // 29 characters six times make 174, more than two lines can hold at the card's width
            // of 259.
            runtime.status = AccountStatus::failed(QString("A very long failure message. ").repeated(6));
        });
        QVERIFY(showCard(m_work));
        QVERIFY(item("bannerText")->property("lineCount").toInt() > 2);
        QVERIFY(!item("bannerText")->property("truncated").toBool());
        QVERIFY(item("statusBanner")->height() > item("bannerText")->height());
    }

    // The detail shows whole: beside the button while both fit, else with the
    // button under it and as many lines as it needs.
    void labelMismatch_data()
    {
        QTest::addColumn<bool>("defaultProfile");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<QString>("name");
        // The addresses are short, but they do not fit beside the wide Sign In Again button, so
        // the button goes below.
        QTest::newRow("own profile folder") << false << "ann@mac.com" << "ann@acme.io" << "Sign In Again\u2026" << true
                                            << "card-mismatch";
        QTest::newRow("default profile, short addresses")
            << true << "a@b.io" << "c@d.io" << "Fix\u2026" << false << "";
        QTest::newRow("default profile") << true << "desktop-app@example.com" << "margaret.hamilton@apollo.example.com"
                                         << "Fix\u2026" << true << "card-mismatch-default-profile";
        QTest::newRow("long label address")
            << true << "a.rather.long.label.address@engineering-department.example.com" << "ann@acme.io" << "Fix\u2026"
            << true << "card-mismatch-long-address";
    }

    void labelMismatch()
    {
        QFETCH(bool, defaultProfile);
        QFETCH(QString, label);
        QFETCH(QString, real);
        QFETCH(QString, action);
        QFETCH(bool, stacked);
        QFETCH(QString, name);
        const Account &account = defaultProfile ? m_home : m_work;
        setRuntime(account, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-30));
            runtime.profile->email = real;
            runtime.profile->organization = "Acme Research";
            runtime.labelEmail = label;
        });
        QVERIFY(showCard(account));
        QVERIFY(shows("labelMismatchBanner"));
        QCOMPARE(text("mismatchDetail"), "Says " + label + " \u00B7 really " + real);
        QCOMPARE(text("mismatchAction"), action);
        QCOMPARE(QAccessible::queryAccessibleInterface(item("mismatchAction"))->text(QAccessible::Description),
                 "/status shows the wrong account. Says " + label + " \u00B7 really " + real);
        // The layout decides between beside and below from the sizes of the parts, so the boxes
        // are taken after it has settled.
        QVERIFY(waitForPolish());
        QQuickItem *banner = item("labelMismatchBanner");
        QQuickItem *detail = item("mismatchDetail");
        QQuickItem *button = item("mismatchAction");
        QVERIFY(!detail->property("truncated").toBool());
        const QRectF detailBox = box(detail, banner);
        const QRectF buttonBox = box(button, banner);
        // The joined box lies within the banner just when both parts do.
        QVERIFY(QRectF(0, 0, banner->width(), banner->height()).contains(detailBox.united(buttonBox)));
        // The detail's drawn lines fit its box.
        QVERIFY(detail->property("contentWidth").toReal() <= detail->width() + 0.5);
        QVERIFY(detail->property("contentHeight").toReal() <= detail->height() + 0.5);
        // Stacked means wholly below and otherwise wholly to the right, so a button that overlaps
        // the detail fails in both cases.
        if (stacked)
            QVERIFY(buttonBox.top() >= detailBox.bottom());
        else
            QVERIFY(buttonBox.left() >= detailBox.right());
        QCOMPARE(unreadableTexts(), QStringList());
        if (!name.isEmpty())
            picture(name);
    }

    void accountMenu()
    {
        setRuntime(m_work, [&](AccountRuntime &runtime) {
            runtime = signedIn(AccountStatus::Kind::ok, m_clock->now.addSeconds(-70));
        });
        QVERIFY(showCard(m_work));
        // Searched as a plain QObject, since a Qt Quick Controls menu is a popup and not a visual
        // item.
        QObject *menu = root()->findChild<QObject *>("accountMenu");
        QVERIFY(menu);
        QMetaObject::invokeMethod(item("accountMenuButton"), "clicked");
        QTRY_VERIFY(menu->property("opened").toBool());

        QStringList titles;
        QObject *copy = nullptr;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            const QString title = entry->property("text").toString();
            // An entry with no text, or without such a property, reads as an empty string. The
            // list below expects one of these between the copy and the edit entry, so it is kept
            // and not skipped.
            titles.append(title);
            if (title == "Copy Terminal Command")
                copy = entry;
        }
        // Compared before the copy entry is used: if its title were missing, the test would end
        // here, so copy is not null below.
        QCOMPARE(titles,
                 (QStringList{"Open Claude Code", "Open Claude Code in Folder\u2026", "Open Claude.ai",
                              "Copy Terminal Command", "", "Edit Account\u2026"}));
        picture("card-menu");

        QGuiApplication::clipboard()->setText("something copied before");
        QMetaObject::invokeMethod(copy, "triggered");
        QCOMPARE(QGuiApplication::clipboard()->text(), terminalCommand(m_work));
    }

    // However it is opened, the menu starts with the keyboard's focus on its
    // first item, highlighted, so a screen reader says it.
    void theAccountMenuOpensOnItsFirstItem_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("a click or a screen reader's Press") << false;
        QTest::newRow("Return on the button") << true;
    }

    void theAccountMenuOpensOnItsFirstItem()
    {
        QFETCH(bool, byKeyboard);
        QVERIFY(showCard(m_work));
        QObject *menu = root()->findChild<QObject *>("accountMenu");
        QQuickItem *button = item("accountMenuButton");
        // A key press reaches the button just when the window is active and the button has the
        // focus, so both are arranged first. The other way emits the signal directly and needs
        // neither.
        if (byKeyboard) {
            window()->requestActivate();
            button->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasActiveFocus());
            QTest::keyClick(window(), Qt::Key_Return);
        } else {
            QMetaObject::invokeMethod(button, "clicked");
        }
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        QTRY_VERIFY(first->hasActiveFocus());
        QCOMPARE(first->property("text").toString(), "Open Claude Code");
        QVERIFY(first->property("highlighted").toBool());
    }

    void welcome()
    {
        // The page is hosted directly, so it shows although the store has two accounts; how the
        // dock chooses its page plays no part here.
        QVERIFY(show(pageHost(331, "EmptyAccountsView", "dock: parent.dock; store: parent.store"),
                     {{"dock", QVariant::fromValue(m_dock.get())},
                      {"store", QVariant::fromValue<QObject *>(m_store.get())}}));
        QVERIFY(shows("addPersonal"));
        QVERIFY(shows("addWork"));
        QMetaObject::invokeMethod(item("addPersonal"), "clicked");
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
        QCOMPARE(m_dock->screen().account().name, "Personal");
        picture("card-welcome");
    }

    // The note is read by a screen reader as well as shown.
    void theUnreadableListNoteIsInTheAccessibilityTree()
    {
        QAccessible::setActive(true);
        // The store from init() is let go before the saved list is replaced, so the old and the
        // new store don't work on the same settings.
        m_store.reset();
        {
            Settings settings;
            // Valid JSON whose one entry has an id that is not a UUID: the text can be parsed, but
            // the account list can't be read from it.
            settings.setData("accounts.v1", R"([{"id":"not a uuid","name":"Mine","badge":"M"}])");
        }
        m_store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*m_store));
        QVERIFY(show(pageHost(331, "EmptyAccountsView", "dock: parent.dock; store: parent.store"),
                     {{"dock", QVariant::fromValue(m_dock.get())},
                      {"store", QVariant::fromValue<QObject *>(m_store.get())}}));
        QVERIFY(shows("unreadableListNote"));
        QAccessibleInterface *note = QAccessible::queryAccessibleInterface(item("unreadableListNote"));
        QVERIFY(note);
        QCOMPARE(note->role(), QAccessible::AlertMessage);
        // Compared by its beginning, because the place of the copy follows and can differ from run
        // to run.
        QVERIFY(note->text(QAccessible::Name).startsWith("Your saved account list couldn't be read; a copy is kept in "));
        QAccessible::setActive(false);
    }

    void projectsHeader()
    {
        // The page gets no bindings, so it shows with its defaults; the test asks no more than
        // that it loads and can be pictured.
        QVERIFY(show(pageHost(331, "ProjectsBubble", {}), {{"dock", QVariant::fromValue(m_dock.get())}}));
        picture("card-projects-header");
    }
};

QUOTARING_GUI_TEST_MAIN(TestAccountBubbleView)
#include "tst_accountbubbleview.moc"
