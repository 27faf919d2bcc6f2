#include "accountstorehelpers.h"
#include "daystart.h"
#include "daystartsectionmodel.h"
#include "daystartkeys.h"
#include "docknavigation.h"
#include "fakeclaude.h"
#include "quickpage.h"
#include "settingsdate.h"
#include "testpaths.h"
#include "toolpaths.h"
#include "viewstorefixture.h"
#include "wakeunits.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <ctime>
#include <memory>

// Links in the statically built QML module; the hosts' "import Quotaring" relies on it.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

const QString fixtures = TestPaths::fixturesDir() + "/daystart/";

// A page as the dock's bubble holds it, padded 14 on the bubble's dark grey.
QByteArray pageHost(int width, const QByteArray &type, const QByteArray &bindings)
{
    // The Rectangle's properties are filled by name from show(), and the page inside reads them
    // through parent, so a renamed property has to change in both places and in the bindings. The
    // 28 added to the height is 14 above and 14 below, so the host grows with its page.
    return "import QtQuick\nimport Quotaring\n"
           "Rectangle {\n"
           "    property QtObject store\n    property QtObject day\n    property DockNavigation dock\n"
           "    property string accountId\n"
           "    width: " + QByteArray::number(width) + "\n"
           "    height: page.implicitHeight + 28\n"
           "    radius: 16\n    color: Qt.rgba(0.06, 0.06, 0.06, 1)\n"
           "    border.width: 0.5\n    border.color: Qt.rgba(1, 1, 1, 0.1)\n"
           "    " + type + " {\n        id: page\n        x: 14\n        y: 14\n        width: parent.width - 28\n"
           "        " + bindings + "\n    }\n}\n";
}

// The settings screen's width and the account card's, both without the arrow's room.
const QByteArray sectionHost = pageHost(392, "DayStartSection", "store: parent.store; day: parent.day");
// The page inside gets 287 - 28 = 259 of width, which decides whether the day strip fits in one
// row.
const QByteArray cardHost = pageHost(
    287, "AccountBubble", "store: parent.store; dock: parent.dock; accountId: parent.accountId; dayStart: parent.day");

// Changes the zone of the whole process. The C library takes up a new TZ at tzset(), so the
// variable has to be set first. init() puts New York back before the next test.
void useLocalZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

}

// The greeting's views over a real store and DayStart: which rows show in
// each state, what their controls change, and with the environment switch
// QUOTARING_SCREENSHOTS=<folder> their pictures.
class TestDayStartViews : public QObject, QuickPage
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    // Declared before m_day, which is built over it, so that the members' reverse order of
    // destruction lets m_day go first.
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DayStart> m_day;
    std::unique_ptr<DockNavigation> m_dock;
    // The accounts as given to make(), so tests can name their ids by position.
    QList<Account> m_accounts;

    // Builds the store and the DayStart over it. Settings a test wants loaded must be written
    // before this. Returns false when the store could not be made, and m_day is then not set.
    bool make(const QList<Account> &accounts)
    {
        m_accounts = accounts;
        m_store = StoreFixture::make(accounts);
        if (!m_store)
            return false;
        m_day = std::make_unique<DayStart>(*m_store);
        return true;
    }

    bool show(const QByteArray &qml, const QString &accountId = {})
    {
        // The page gets plain pointers and this class keeps ownership, so the page has to be
        // closed before the objects go. The names are the host's property names.
        return QuickPage::show(qml, {{"store", QVariant::fromValue<QObject *>(m_store.get())},
                                     {"day", QVariant::fromValue<QObject *>(m_day.get())},
                                     {"dock", QVariant::fromValue(m_dock.get())},
                                     {"accountId", accountId}});
    }

    // Stores the spec alone. A test that lets the tools change an installed wake writes the timer
    // file as well.
    void installWake(const QString &spec)
    {
        Settings().setString(DayStartKeys::wakeSpec, spec);
    }

public:
    TestDayStartViews()
        : QuickPage(Lookup::visualTree)
    {
    }

private slots:
    void initTestCase()
    {
        // Points the system bus at a socket that does not exist, before anything connects, so no
        // test talks to the machine's own services.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
        // The expected texts have times such as 7:00 AM, which depend on this default locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        StoreFixture::resetHome();
        useLocalZone("America/New_York");
        m_clock = std::make_unique<FixedClock>();
        // Thursday 2026-03-05, 06:10 in New York: before the greeting, so none starts by itself.
        m_clock->now = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(6, 10), QTimeZone("America/New_York")));
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
        startEngine();
        const QString units = testHome().home() + QStringLiteral("/units");
        QDir().mkpath(units);
        WakeSpec::setUnitFolderOverride(units);
        ToolPaths::setOverride(Tool::pkexec, fixtures + QStringLiteral("pkexec"));
        ToolPaths::setOverride(Tool::systemctl, fixtures + QStringLiteral("systemctl"));
        qputenv("FAKE_TOOLS_LOG", (testHome().home() + QStringLiteral("/tools.log")).toUtf8());
        qputenv("FAKE_UNIT_FOLDER", units.toUtf8());
    }

    void cleanup()
    {
        // The order matters: the page points to the store, the DayStart and the dock, and the
        // DayStart is built over the store. The fixed clock goes last, so none of them runs on
        // real time while it is taken down.
        closePage();
        m_dock.reset();
        m_day.reset();
        m_store.reset();
        m_clock.reset();
    }

    void cleanupTestCase()
    {
        // The overrides are global and outlive a single test, so they are lifted once after the
        // last one.
        ToolPaths::clearOverrides();
        WakeSpec::setUnitFolderOverride(std::nullopt);
    }

    void greetingOnShowsEveryRow()
    {
        Settings defaults;
        defaults.setBool(DayStartKeys::enabled, true);
        defaults.setString(DayStartKeys::lastResult, "W \u2713 \u00B7 O already running \u00B7 H failed");
        // 7500 seconds back, 2 hours and 5 minutes, which the line below rounds down to 2 h.
        writeDate(defaults, DayStartKeys::lastRun, m_clock->now.addSeconds(-2 * 3600 - 300));
        QVERIFY(make({StoreFixture::account("Work", "W"),
                      StoreFixture::account("Open-source side projects with a very long name that keeps on going", "O"),
                      StoreFixture::account("Home", "H")}));
        QVERIFY(show(sectionHost));
        QVERIFY(shows("sendAtRow"));
        QCOMPARE(text("sendTime"), "07:00");
        // The default send time is minute 420, 7:00, and the session is taken to end five hours
        // later, at 12:00.
        QCOMPARE(text("helloPreviewText"), "7:00 AM hello  \u2192  fresh session \u2248 12:00 PM");
        QVERIFY(shows("messageField"));
        QVERIFY(shows("accountsField"));
        QCOMPARE(all("accountChip").size(), 3);
        QVERIFY(shows("sendNow"));
        QVERIFY(!shows("sendingText"));
        QCOMPARE(text("lastRunLine"), "2 h ago: W \u2713 \u00B7 O already running \u00B7 H failed");
        QVERIFY(shows("wakeRow"));
        QVERIFY(!shows("wakeUpdateRow"));
        QVERIFY(!shows("wakeError"));
        QVERIFY(text("wakeExplanation").startsWith("Sends it even when your computer is asleep"));
        QVERIFY(shows("footnote"));
        QVERIFY(!shows("stopWakingRow"));
        // EST and not EDT, because New York goes over to daylight time on 8 March 2026, three days
        // after the fixed date.
        QVERIFY(text("locationText").startsWith("New York \u00B7 EST, from your computer's time zone."));
        QCOMPARE(outsideRoot(), QStringList());
        QCOMPARE(unreadableTexts(), QStringList());
        picture("greeting-section-on");
    }

    void oneAccountHasNoChoice()
    {
        // Enabled, so that the account choice is missing because of the single account and not
        // because the greeting is off.
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        QVERIFY(!shows("accountsField"));
        QVERIFY(!shows("lastRunLine"));
    }

    void greetingOffWithWakeOffersStopWaking()
    {
        installWake("MTWRF 06:58:00");
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        QVERIFY(shows("greetingToggle"));
        for (const char *row : {"sendAtRow", "helloPreview", "messageField", "sendRow", "wakeRow", "footnote"})
            QVERIFY2(!shows(row), row);
        // The row shows from the stored spec alone; the timer file is written only further down.
        QVERIFY(shows("stopWakingRow"));
        picture("greeting-section-off");

        // Stop Waking removes the wake and its row.
        writeFile(testHome().home() + "/units/quotaring-wake.timer", "[Unit]\nDescription=MTWRF 06:58:00\n");
        click(item("stopWaking"));
        // The removal goes through outside programs and ends later, so both checks poll with the
        // event loop running.
        QTRY_VERIFY(!m_day->wakeSpec());
        QTRY_VERIFY(!shows("stopWakingRow"));
    }

    void greetingOffWithoutWakeShowsOnlyTheToggle()
    {
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        QVERIFY(!shows("stopWakingRow"));
        QVERIFY(!shows("sendAtRow"));
        click(item("greetingToggle"));
        // The object and the setting change within the click, while the rows may need further
        // turns of the event loop.
        QVERIFY(m_day->enabled());
        QVERIFY(Settings().boolValue(DayStartKeys::enabled).value_or(false));
        QTRY_VERIFY(shows("sendAtRow"));
    }

    void pickedTimeIsStored()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        QQuickItem *field = item("sendTime");
        // Setting the property from code does not end an edit, so the signal that makes the page
        // store the text is sent by hand. 06:45 is 6 * 60 + 45 = 405 minutes.
        field->setProperty("text", "06:45");
        QMetaObject::invokeMethod(field, "editingFinished");
        QCOMPARE(m_day->minutes(), 405);
        QCOMPARE(Settings().intValue(DayStartKeys::minutes).value_or(0), 405);
        QCOMPARE(text("sendTime"), "06:45");

        // Text that is no time changes nothing and shows the stored time again.
        field->setProperty("text", "29:99");
        QMetaObject::invokeMethod(field, "editingFinished");
        // The text is rejected as a whole: 29 * 60 + 99 would be minute 1839, past the end of a
        // day.
        QCOMPARE(m_day->minutes(), 405);
        QCOMPARE(text("sendTime"), "06:45");
    }

    // The local zone as TZ gives it to the C library: a zone file's path, a
    // name Qt does not know (a zone in TZDIR), or a plain name. The send time
    // shows, a greeting is due, and leaving the field unchanged stores nothing.
    void localZoneFromTz_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("location");
        QTest::newRow("path") << QByteArray("/usr/share/zoneinfo/Asia/Tokyo") << "Tokyo \u00B7 JST";
        QTest::newRow("path after a colon") << QByteArray(":/usr/share/zoneinfo/Asia/Tokyo") << "Tokyo \u00B7 JST";
        QTest::newRow("name Qt does not know") << QByteArray("Far/Tokyo") << "Tokyo \u00B7 JST";
        QTest::newRow("plain name") << QByteArray("Asia/Tokyo") << "Tokyo \u00B7 JST";
    }

    void localZoneFromTz()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, location);
        const QString zones = testHome().home() + "/zones";
        // Builds a zone folder holding Far/Tokyo and nothing else, a copy of the system's Tokyo
        // file under a name Qt has no entry for.
        QVERIFY(QDir().mkpath(zones + "/Far"));
        QVERIFY(QFile::copy("/usr/share/zoneinfo/Asia/Tokyo", zones + "/Far/Tokyo"));
        qputenv("TZDIR", zones.toUtf8());
        // Failed checks return from the function, so a guard unsets TZDIR on every way out.
        const auto restore = qScopeGuard([] { qunsetenv("TZDIR"); });
        // Comes after TZDIR is set, since tzset() looks the zone up at once, and before make(), so
        // that the DayStart starts in this zone.
        useLocalZone(tz);
        Settings().setBool(DayStartKeys::enabled, true);
        Settings().setInt(DayStartKeys::minutes, 450);
        QVERIFY(make({StoreFixture::account("Work", "W")}));

        // Thursday 20:10 in Tokyo: the next hello is there on Friday at 07:30.
        const QTimeZone tokyo("Asia/Tokyo");
        // The clock's 06:10 in New York is 11:10 UTC and 20:10 in Tokyo, past Thursday's 07:30. If
        // the zone were taken for UTC, the result would be Friday 07:30 UTC, nine hours late.
        QCOMPARE(m_day->nextGreeting(m_clock->now),
                 std::optional(Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(7, 30), tokyo))));
        QVERIFY(show(sectionHost));
        QCOMPARE(text("sendTime"), "07:30");
        QVERIFY2(text("locationText").startsWith(location + ", from"), qPrintable(text("locationText")));

        // An assignment signals even when the value is unchanged, so a count of zero shows that
        // the field did not assign at all.
        QSignalSpy stored(m_day.get(), &DayStart::minutesChanged);
        QMetaObject::invokeMethod(item("sendTime"), "editingFinished");
        QCOMPARE(stored.size(), 0);
        QCOMPARE(m_day->minutes(), 450);
        QCOMPARE(text("sendTime"), "07:30");
    }

    void chipsChooseAccounts()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")}));
        QVERIFY(show(sectionHost));
        const QList<QQuickItem *> chips = all("accountChip");
        QCOMPARE(chips.size(), 2);
        // Nothing is stored, so the set of ids is empty and both chips count as chosen.
        QVERIFY(chips[0]->property("chosen").toBool());
        click(chips[0]);
        QCOMPARE(m_day->accountIDs(), QSet<QUuid>{m_accounts[1].id});
        // The chips are looked up afresh at each try, since a change of the choice may have
        // replaced the items found before.
        QTRY_VERIFY(!all("accountChip")[0]->property("chosen").toBool());
        // The last chosen account stays chosen.
        click(all("accountChip")[1]);
        QCOMPARE(m_day->accountIDs(), QSet<QUuid>{m_accounts[1].id});
    }

    // A chip is as tall as the others whatever the script of its name: the
    // taller line of a fallback font (Chinese, Japanese) does not stretch it.
    void chipsAreAsTallWhateverTheScript()
    {
        if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
            QSKIP("no font for Japanese and Chinese is installed (fonts-noto-cjk)");
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W"),
                      StoreFixture::account("\u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0", "\u7814", ".claude-research"),
                      StoreFixture::account("\u5DE5\u4F5C", "\u5DE5", ".claude-gongzuo"),
                      StoreFixture::account("\u05E2\u05D1\u05D5\u05D3\u05D4", "\u05E2", ".claude-avoda")}));
        QVERIFY(show(sectionHost));
        const QList<QQuickItem *> chips = all("accountChip");
        QCOMPARE(chips.size(), 4);
        // The first chip, with a Latin name, gives the height; the Japanese, Han and Hebrew names
        // must match it exactly.
        for (QQuickItem *chip : chips)
            QVERIFY2(chip->height() == chips.first()->height(),
                     qPrintable(chip->property("name").toString() + ": " + QString::number(chip->height()) + " against "
                                + QString::number(chips.first()->height())));
    }

    // The section shows the account list only: an answer redraws nothing of
    // it, a renamed account renames its chip.
    void chipsFollowTheListNotTheAnswers()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")}));
        QVERIFY(show(sectionHost));
        // A second model on the same store and day, beside the one in the page, so that its signal
        // can be counted.
        DayStartSectionModel section;
        section.setDay(m_day.get());
        section.setStore(m_store.get());
        // Made after both setters, so the signals they cause are not counted.
        QSignalSpy redrawn(&section, &DayStartSectionModel::changed);
        for (const Account &account : m_accounts)
            m_store->storeRuntime(StoreFixture::usage(30, 40), account.id);
        // A signal that must not come cannot be waited for, as a polling check for zero would pass
        // at once. A few turns of the event loop give queued signals the time to arrive.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(redrawn.count(), 0);

        // A copy that keeps its id, so the store can tell it is the same account under a new name.
        Account renamed = m_accounts[1];
        renamed.name = QStringLiteral("Family");
        m_store->updateAccount(renamed);
        QTRY_COMPARE(redrawn.count(), 1);
        // The size is tested first, because the list may be short for a moment while chips are
        // replaced, and index 1 would then be out of range.
        QTRY_VERIFY(all("accountChip").size() == 2 && all("accountChip")[1]->property("name").toString() == "Family");
    }

    void timeChangeOffersUpdate()
    {
        Settings defaults;
        defaults.setBool(DayStartKeys::enabled, true);
        defaults.setInt(DayStartKeys::minutes, 450);
        installWake("MTWRF 06:58:00");
        writeFile(testHome().home() + "/units/quotaring-wake.timer", "[Unit]\nDescription=MTWRF 06:58:00\n");
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        // The wake was stored for a 7:00 hello, two minutes ahead at 06:58. The send time is now
        // minute 450, 7:30, which needs 07:28, so the page offers the update.
        QVERIFY(shows("wakeUpdateRow"));
        // An outdated wake still counts as switched on.
        QVERIFY(item("wakeToggle")->property("checked").toBool());
        QCOMPARE(text("wakeExplanation"),
                 "Your computer wakes at 7:28 AM and stays awake until the hello is sent, then sleeps again. Keep "
                 "the lid open (the screen can be off), or keep it plugged in.");
        // The button sits on the notice's line.
        QVERIFY(waitForPolish());
        QQuickItem *notice = item("wakeUpdateText");
        QQuickItem *button = item("wakeUpdate");
        const QRectF line = ink(notice);
        // Brought into scene coordinates, because the notice and the button may have different
        // parents and their own y values do not compare.
        const QRectF buttonBox = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        // With two lines the centre of the text would fall between them, and the comparison below
        // would mean nothing.
        QCOMPARE(notice->property("lineCount").toInt(), 1);
        QVERIFY2(qAbs(line.center().y() - buttonBox.center().y()) <= 2,
                 qPrintable(QString("text line at %1, button at %2").arg(line.center().y()).arg(buttonBox.center().y())));
        QCOMPARE(unreadableTexts(), QStringList());
        picture("greeting-update");

        // A dismissed prompt keeps the offer and says why.
        qputenv("FAKE_PKEXEC_EXIT", "126");
        click(item("wakeUpdate"));
        QTRY_VERIFY(shows("wakeError"));
        QCOMPARE(text("wakeError"), "Not changed: the password prompt was cancelled.");
        QVERIFY(shows("wakeUpdateRow"));
        // The button has to be enabled again before the second click below, which would otherwise
        // have no effect.
        QTRY_VERIFY(item("wakeUpdate")->isEnabled());
        picture("greeting-update-cancelled");

        qunsetenv("FAKE_PKEXEC_EXIT");
        click(item("wakeUpdate"));
        // 7:30 less two minutes, on the same weekdays as before.
        QTRY_COMPARE(m_day->wakeSpec().value_or(QString()), "MTWRF 07:28:00");
        QTRY_VERIFY(!shows("wakeUpdateRow"));
        QVERIFY(!shows("wakeError"));
    }

    // While its change runs, the wake toggle cannot start another.
    void wakeToggleWaitsForItsChange()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        QQuickItem *toggle = item("wakeToggle");
        QVERIFY(!toggle->property("checked").toBool());
        click(toggle);
        // Checked straight after the click, before the event loop runs again, so there is no gap
        // in which a second click could start another change.
        QVERIFY(!toggle->isEnabled());
        QTRY_VERIFY(toggle->isEnabled());
        QVERIFY(toggle->property("checked").toBool());
        QCOMPARE(m_day->wakeSpec().value_or(QString()), "MTWRF 06:58:00");
    }

    void sendingShowsProgress()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        FakeClaude::install(testHome().home() + QStringLiteral("/.local/bin/claude"));
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(sectionHost));
        bool sawProgress = false;
        // The run can end between two polls, so its progress is recorded in the signal itself.
        // Slots run in the order they were connected, so this one has to be connected after show()
        // for the page's to go first.
        const QMetaObject::Connection watch = connect(m_day.get(), &DayStart::isSendingChanged, this, [&] {
            if (m_day->isSending())
                sawProgress = shows("sendingText") && !item("sendNow")->isEnabled();
        });
        click(item("sendNow"));
        QTRY_VERIFY(m_day->lastResult().has_value());
        // The lambda writes to a local variable of this test, so it must not be called after the
        // test ends.
        disconnect(watch);
        QVERIFY(sawProgress);
        QTRY_VERIFY(!shows("sendingText"));
        QCOMPARE(text("lastRunLine"), "just now: W \u2713");
    }

    void strip_data()
    {
        QTest::addColumn<bool>("showLocation");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("location");
        QTest::addColumn<bool>("hello");
        QTest::newRow("both") << true << true << true << true;
        QTest::newRow("location only") << true << false << true << false;
        QTest::newRow("hello only") << false << true << false << true;
        QTest::newRow("neither") << false << false << false << false;
    }

    void strip()
    {
        QFETCH(bool, showLocation);
        QFETCH(bool, enabled);
        QFETCH(bool, location);
        QFETCH(bool, hello);
        Settings defaults;
        defaults.setBool(DayStartKeys::showLocation, showLocation);
        defaults.setBool(DayStartKeys::enabled, enabled);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(cardHost, uuidText(m_accounts[0].id)));
        // The strip needs at least one of its two parts and goes away with both.
        QCOMPARE(shows("dayStrip"), location || hello);
        QCOMPARE(shows("stripLocation"), location);
        QCOMPARE(shows("stripHello"), hello);
        if (hello) {
            QQuickItem *label = item("stripHello");
            QCOMPARE(label->findChild<QQuickItem *>("tightLabelTitle")->property("text").toString(),
                     "7:00 AM \u2192 12:00 PM");
            // Alone, or beside the location, the hello sits at the trailing edge.
            const bool inRow = item("dayStrip")->property("inRow").toBool();
            // Stacking takes two parts, so a hello without a location must report a row.
            QVERIFY(inRow || location);
            if (inRow)
                QCOMPARE(label->x() + label->width(), item("dayStrip")->width());
        }
        if (location)
            QCOMPARE(item("stripLocation")->findChild<QQuickItem *>("tightLabelTitle")->property("text").toString(),
                     "New York \u00B7 6:10 AM EST");
    }

    // The hello's help is read by Tab as well as by hover: the label is a stop
    // after the card's buttons, read with what it means, its tag shown meanwhile.
    void theHelloIsReadByTab()
    {
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        QVERIFY(show(cardHost, uuidText(m_accounts[0].id)));
        QVERIFY(!shows("helloTooltip"));
        // Starts from the last button before the strip, so that a single Tab should land on the
        // hello.
        item("openChat")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *hello = item("stripHello");
        QCOMPARE(window()->activeFocusItem(), hello);
        QAccessibleInterface *stop = QAccessible::queryAccessibleInterface(hello);
        // The query gives null for an item with no accessible interface, so this check stands
        // before the first use.
        QVERIFY(stop);
        QCOMPARE(stop->role(), QAccessible::StaticText);
        QCOMPARE(stop->text(QAccessible::Name),
                 "7:00 AM \u2192 12:00 PM. Morning hello \u2192 session resets \u2248 12:00 PM");
        // The pointer has not moved, so the tag shows because of the focus.
        QVERIFY(shows("helloTooltip"));
        QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(!hello->hasActiveFocus());
        QVERIFY(!shows("helloTooltip"));
    }

    void stripStacksWhenTooWide_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("inRow");
        QTest::addColumn<QString>("name");
        // The short city name fits beside the hello in the card's 259, while the long one of the
        // next row does not and sends the hello to a line of its own.
        QTest::newRow("row") << QByteArray("Europe/Rome") << true << "greeting-card-row";
        QTest::newRow("stacked") << QByteArray("America/Argentina/ComodRivadavia") << false << "greeting-card-stacked";
    }

    void stripStacksWhenTooWide()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, inRow);
        QFETCH(QString, name);
        // Set before the page is made, as the city name in the strip is taken from the local zone.
        useLocalZone(zone);
        if (inRow)
            QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        Settings().setBool(DayStartKeys::enabled, true);
        QVERIFY(make({StoreFixture::account("Work", "W")}));
        AccountRuntime runtime = StoreFixture::usage(42, 63, 70);
        runtime.profile = AccountProfile{"ann@example.com", std::nullopt, "Max"};
        m_store->storeRuntime(runtime, m_accounts[0].id);
        QVERIFY(show(cardHost, uuidText(m_accounts[0].id)));
        QCOMPARE(item("dayStrip")->property("inRow").toBool(), inRow);
        QQuickItem *location = item("stripLocation");
        QQuickItem *hello = item("stripHello");
        // One comparison serves both rows: the hello lies lower than the location exactly when the
        // strip is stacked.
        QCOMPARE(hello->y() > location->y(), !inRow);
        // In either layout both labels have to end within the strip, so a long name may not run
        // over its edge.
        QVERIFY(hello->x() + hello->width() <= item("dayStrip")->width());
        QVERIFY(location->x() + location->width() <= item("dayStrip")->width());
        picture(name);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

QUOTARING_GUI_TEST_MAIN(TestDayStartViews)
#include "tst_daystartviews.moc"
