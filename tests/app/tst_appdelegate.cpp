#include "accountstore.h"
#include "appdelegate.h"
#include "docknavigation.h"
#include "dockpanelcontroller.h"
#include "hotkey.h"
#include "screenchoice.h"
#include "statustooltip.h"
#include "testhome.h"
#include "viewstorefixture.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>

// The delegate over a real store and, when Xvfb is there, a real X server, so
// that the hot key and the dock window are the real ones.
class TestAppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit TestAppDelegate(const QString &display) : m_display(display) {}

private:
    QString m_display;
    std::unique_ptr<AppDelegate> m_delegate;

    AppDelegate *launch(const QList<Account> &accounts)
    {
        StoreFixture::prepare(accounts);
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->applicationDidFinishLaunching();
        if (!StoreFixture::launched(*m_delegate->store()))
            return nullptr;
        QCoreApplication::processEvents();
        return m_delegate.get();
    }

    bool dockVisible() const { return m_delegate->dock()->panel()->isVisible(); }
    void click(QSystemTrayIcon::ActivationReason reason, int item = 0)
    {
        emit m_delegate->statusItems().at(item)->activated(reason);
    }

private slots:
    void init()
    {
        StoreFixture::resetHome();
        Clock::reset();
    }

    void cleanup()
    {
        m_delegate.reset();
        Clock::reset();
    }

    void startUpMigratesFirstThenBuildsEverything()
    {
        // Accounts only in the previous edition's defaults: the store sees them
        // only if the migration ran before it was made.
        const Account old = StoreFixture::account("Old", "O");
        Settings previous = Settings::previousEdition();
        previous.setData("accounts.v1", StoredJson::encodeAccounts({old}));
        previous.sync();

        AppDelegate delegate;
        QVERIFY(!delegate.store());
        delegate.applicationDidFinishLaunching();
        QCOMPARE(delegate.store()->accounts(), QList<Account>{old});
        QVERIFY(delegate.projects());
        QVERIFY(delegate.dayStart());
        QVERIFY(Settings().boolValue("migratedFromGaugelet").value_or(false));
        QCOMPARE(delegate.statusItems().size(), 1);
        QVERIFY(delegate.statusItems().first()->isVisible());
        QVERIFY(!delegate.statusItems().first()->icon().isNull());
        QCOMPARE(delegate.statusItems().first()->toolTip(), QStringLiteral("Old: 5-hour – · weekly –"));
        QVERIFY(!delegate.dock()->panel()->isVisible());
        QCOMPARE(delegate.dock()->view()->screen().kind(), Screen::Kind::main);
        QVERIFY(!delegate.dock()->view()->selection());
    }

    void toolTipLines_data()
    {
        QTest::addColumn<std::optional<double>>("session");
        QTest::addColumn<std::optional<double>>("weekly");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("line");
        QTest::newRow("half rounds up") << std::optional(42.5) << std::optional<double>() << false
                                        << "Work: 5-hour 43% · weekly –";
        QTest::newRow("just below half") << std::optional(42.49) << std::optional(0.0) << false
                                         << "Work: 5-hour 42% · weekly 0%";
        QTest::newRow("full") << std::optional(100.0) << std::optional(99.5) << false
                              << "Work: 5-hour 100% · weekly 100%";
        QTest::newRow("stale") << std::optional(10.0) << std::optional(20.0) << true
                               << "Work: 5-hour 10% · weekly 20% (last known; updating paused)";
    }

    void toolTipLines()
    {
        QFETCH(std::optional<double>, session);
        QFETCH(std::optional<double>, weekly);
        QFETCH(bool, stale);
        QFETCH(QString, line);
        QCOMPARE(StatusToolTip::line("Work", session, weekly, stale), line);
    }

    QStringList toolTips() const
    {
        QStringList result;
        for (const QSystemTrayIcon *item : m_delegate->statusItems())
            result.append(item->toolTip());
        return result;
    }

    QList<qint64> iconKeys() const
    {
        QList<qint64> result;
        for (const QSystemTrayIcon *item : m_delegate->statusItems())
            result.append(item->icon().cacheKey());
        return result;
    }

    void oneItemPerShownAccountWithItsLine()
    {
        QVERIFY(launch({}));
        QCOMPARE(toolTips(), QStringList{"Quotaring — add your Claude accounts"});
        QVERIFY(!m_delegate->statusItems().first()->icon().isNull());

        QList<Account> accounts;
        for (const char *name : {"A", "B", "C", "D", "E"})
            accounts.append(StoreFixture::account(name, name));
        m_delegate.reset();
        QVERIFY(launch(accounts));
        AccountStore *store = m_delegate->store();
        const QStringList before = toolTips();
        QCOMPARE(before, (QStringList{"A: 5-hour – · weekly –", "B: 5-hour – · weekly –", "C: 5-hour – · weekly –"}));
        store->storeRuntime(StoreFixture::usage(12, 30), accounts[0].id);
        store->storeRuntime(StoreFixture::usage(50, 60, 400), accounts[1].id);
        AccountRuntime reset = StoreFixture::usage(70, 80);
        reset.snapshot->fiveHour->resetsAt = Clock::now().addSeconds(-1);
        store->storeRuntime(reset, accounts[2].id);
        // The status items follow on a later turn of the event loop.
        QCOMPARE(toolTips(), before);
        const QStringList expected{"A: 5-hour 12% · weekly 30%",
                                   "B: 5-hour 50% · weekly 60% (last known; updating paused)",
                                   "C: 5-hour – · weekly 80%"};
        QTRY_COMPARE(toolTips(), expected);
        for (const QSystemTrayIcon *item : m_delegate->statusItems())
            QVERIFY(item->isVisible());
    }

    void itemsFollowAccountChangesReusingWhatIsThere()
    {
        const Account a = StoreFixture::account("A", "A"), b = StoreFixture::account("B", "B"),
                      c = StoreFixture::account("C", "C");
        QVERIFY(launch({a}));
        AccountStore *store = m_delegate->store();
        QSystemTrayIcon *first = m_delegate->statusItems().first();
        const qint64 firstKey = first->icon().cacheKey();

        store->addAccount(b);
        store->addAccount(c);
        QTRY_COMPARE(m_delegate->statusItems().size(), 3);
        QCOMPARE(m_delegate->statusItems().first(), first);
        QCOMPARE(first->icon().cacheKey(), firstKey); // unchanged, so not redrawn
        QCOMPARE(toolTips(), (QStringList{"A: 5-hour – · weekly –", "B: 5-hour – · weekly –", "C: 5-hour – · weekly –"}));

        // The middle one goes: the items that stay show the accounts in order.
        const QList<qint64> keys = iconKeys();
        store->removeAccount(b.id);
        QTRY_COMPARE(m_delegate->statusItems().size(), 2);
        QCOMPARE(m_delegate->statusItems().first(), first);
        QCOMPARE(toolTips(), (QStringList{"A: 5-hour – · weekly –", "C: 5-hour – · weekly –"}));
        QCOMPARE(iconKeys().first(), keys.first());
        QVERIFY(iconKeys().last() != keys[1]);

        // The last one goes: the fallback item is the first one again.
        store->removeAccount(a.id);
        store->removeAccount(c.id);
        QTRY_COMPARE(toolTips(), QStringList{"Quotaring — add your Claude accounts"});
        QCOMPARE(m_delegate->statusItems().first(), first);
    }

    void storeChangesInOneTurnGiveOneRedraw()
    {
        const Account work = StoreFixture::account("Work", "W");
        QVERIFY(launch({work}));
        QSignalSpy redraws(m_delegate.get(), &AppDelegate::statusItemUpdated);
        const qint64 first = m_delegate->statusItems().first()->icon().cacheKey();
        for (int i = 0; i < 50; ++i)
            m_delegate->store()->storeRuntime(StoreFixture::usage(i, 10), work.id);
        QCOMPARE(m_delegate->statusItems().first()->icon().cacheKey(), first);
        QTRY_COMPARE(redraws.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(redraws.count(), 1);
        QVERIFY(m_delegate->statusItems().first()->icon().cacheKey() != first);
        QCOMPARE(toolTips(), QStringList{"Work: 5-hour 49% · weekly 10%"});

        // A change of the desktop's palette redraws too.
        const qint64 second = m_delegate->statusItems().first()->icon().cacheKey();
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        QTRY_VERIFY(m_delegate->statusItems().first()->icon().cacheKey() != second);
        QApplication::setPalette(QPalette());
    }

    void clicksToggleTheDockAndOpeningRefreshesStaleUsage()
    {
        QVERIFY(launch({StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")}));
        QCOMPARE(m_delegate->statusItems().size(), 2);
        QSignalSpy refreshing(m_delegate->store(), &AccountStore::isRefreshingChanged);

        // The last full refresh just ended: opening asks, the store skips.
        // Either account's item toggles the one dock.
        click(QSystemTrayIcon::Trigger, 1);
        QVERIFY(dockVisible());
        click(QSystemTrayIcon::Trigger, 0);
        QVERIFY(!dockVisible());
        QCOMPARE(refreshing.count(), 0);

        // Two minutes on, opening refreshes; closing never does.
        const Date later = Clock::now().addSeconds(120);
        Clock::setNow([later] { return later; });
        click(QSystemTrayIcon::DoubleClick);
        QVERIFY(dockVisible());
        QVERIFY(!refreshing.isEmpty());
        QTRY_COMPARE(m_delegate->store()->lastRefresh(), std::optional<Date>(later));
        refreshing.clear();
        click(QSystemTrayIcon::MiddleClick);
        QVERIFY(dockVisible());
        click(QSystemTrayIcon::Trigger);
        QVERIFY(!dockVisible());
        QCOMPARE(refreshing.count(), 0);
    }

    void rightClickOffersOnlyQuit_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("item");
        QTest::newRow("the fallback item") << 0 << 0;
        QTest::newRow("the second account's item") << 2 << 1;
    }

    void rightClickOffersOnlyQuit()
    {
        QFETCH(int, accounts);
        QFETCH(int, item);
        QList<Account> list;
        for (int i = 0; i < accounts; ++i)
            list.append(StoreFixture::account(QString::number(i), "X"));
        QVERIFY(launch(list));
        click(QSystemTrayIcon::Context, item);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Quit Quotaring"));
        QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Quit));
        QVERIFY(!dockVisible());
        menu->hide();
        // With the menu gone, a left click reaches the dock again.
        click(QSystemTrayIcon::Trigger, item);
        QVERIFY(dockVisible());
    }

    void screenChoice_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("chosen"); // -1: none, so the primary screen
        const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(-1440, 0, 1440, 900)};
        QTest::newRow("on the first") << two << QPoint(100, 100) << 0;
        QTest::newRow("on the one to the left") << two << QPoint(-10, 500) << 1;
        QTest::newRow("below the left one") << two << QPoint(-10, 950) << -1;
        QTest::newRow("outside every screen") << two << QPoint(5000, 5000) << -1;
        QTest::newRow("overlapping: the first in the list")
            << QList<QRect>{QRect(0, 0, 100, 100), QRect(50, 50, 100, 100)} << QPoint(60, 60) << 0;
    }

    void screenChoice()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, point);
        QFETCH(int, chosen);
        const auto index = ScreenChoice::firstContaining(screens, point);
        QCOMPARE(index ? int(*index) : -1, chosen);
    }

    void reopenShowsTheDockOnlyWhenHidden()
    {
        QVERIFY(launch({}));
        m_delegate->applicationShouldHandleReopen();
        QVERIFY(dockVisible());
        m_delegate->applicationShouldHandleReopen();
        QVERIFY(dockVisible());
    }

    void theHotKeyFollowsTheSetting()
    {
        if (m_display.isEmpty())
            QSKIP("needs Xvfb");
        QVERIFY(launch({}));
        // Never written: on from the first launch.
        QTRY_VERIFY(m_delegate->hotKey());

        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStandardPaths::findExecutable("xdotool"), {"key", "ctrl+alt+t"});
        QVERIFY(xdotool.waitForFinished(30000));
        QTRY_VERIFY(dockVisible());

        Settings().setBool("hotkeyEnabled", false);
        QTRY_VERIFY(!m_delegate->hotKey());
        Settings().setBool("hotkeyEnabled", true);
        QTRY_VERIFY(m_delegate->hotKey());
    }
};

QUOTARING_X11_TEST_MAIN(TestAppDelegate)

#include "tst_appdelegate.moc"
