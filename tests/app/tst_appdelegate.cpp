/*
 * Tests AppDelegate over an account store, tray items and, when a display name is given, an X
 * server. launch() prepares the accounts, builds the delegate with the dock maker linked into the
 * test, and goes on once the store has launched. The tests then change the store, click tray items
 * or set the clock, and wait for the delegate to catch up on a later turn of the event loop. The
 * delegate is dropped after each test, and home and clock are reset before the next. The free
 * functions measure contrast, window names and memory.
 */
#include "accountstore.h"
#include "appdelegate.h"
#include "dockloader.h"
#include "docknavigation.h"
#include "dockpanelcontroller.h"
#include "hotkey.h"
#include "makedockpanel.h"
#include "hotkeystatus.h"
#include "otherxclient.h"
#include "settingsmodel.h"
#include "screenchoice.h"
#include "statustooltip.h"
#include "testhome.h"
#include "viewstorefixture.h"
#include "xvfbserver.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QPainter>
#include <QStandardPaths>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by its share
// in perceived brightness. Black gives 0 and white gives 1.
qreal luminance(const QColor &colour)
{
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 +
// 0.05). The lighter colour is put on top of the fraction, so the order of the arguments does not
// matter.
qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How many pixels of the icon, laid on the panel, stand out from the panel by
// at least 3 : 1, in the rows from `top` to `bottom` of a 22-pixel square.
int readablePixels(const QIcon &icon, const QColor &panel, int top, int bottom)
{
    // The image is opaque, so translucent edge pixels are judged as they look when blended with
    // the panel, not by their own colour.
    QImage onPanel(22, 22, QImage::Format_RGB32);
    onPanel.fill(panel);
    QPainter painter(&onPanel);
    icon.paint(&painter, onPanel.rect());
    painter.end();
    int readable = 0;
    // The row `bottom` itself is left out: 13 to 22 covers the nine rows 13 to 21.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 22; ++x)
            readable += contrast(onPanel.pixelColor(x, y), panel) >= 3 ? 1 : 0;
    return readable;
}

// The names of every window on the X server (_NET_WM_NAME), as a tray host
// and the tools that list windows read them.
QStringList xWindowNames(const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLatin1().constData(), nullptr);
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE is left for a
    // failed request.
    const auto atom = [connection](const QByteArray &name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t nameAtom = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    QStringList names;
    QList<xcb_window_t> windows{xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
    // Walks the whole window tree with the list as a stack: each window taken off the end puts its
    // children on. The names come in no useful order, so callers should only ask whether one is
    // present.
    while (!windows.isEmpty()) {
        const xcb_window_t window = windows.takeLast();
        // A window can vanish between being listed and being queried. Its reply is then null, and
        // it is passed over.
        if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)) {
            const xcb_window_t *children = xcb_query_tree_children(tree);
            windows.append(QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree)));
            std::free(tree);
        }
        // The length of 1024 counts 32-bit units, so up to 4096 bytes of a name are read. A window
        // without the property gives a value of length 0 and adds no name.
        if (xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, nameAtom, utf8, 0, 1024), nullptr)) {
            const int length = xcb_get_property_value_length(property);
            if (length > 0)
                names.append(QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(property)), length));
            std::free(property);
        }
    }
    xcb_disconnect(connection);
    return names;
}

// The dock made by the code linked into the test, as the module makes it.
AppDelegate::LoadDock linkedDock()
{
    return [] { return Result<MakeDockPanel, QString>(&quotaringMakeDockPanel); };
}

// The second field of statm is the resident set in pages, so 5000 pages of 4096 bytes give
// 20480000. The result is -1 if the file cannot be opened.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The static cast checks nothing at run time, so this holds only for a delegate whose dock is a
// DockPanelController.
DockPanelController *controller(AppDelegate &delegate)
{
    return static_cast<DockPanelController *>(delegate.dock());
}

}

// The delegate over a real store and, when Xvfb is there, a real X server, so
// that the hot key and the dock window are the real ones.
class TestAppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit TestAppDelegate(const QString &display) : m_display(display) {}

private:
    // Empty when there is no X server; the tests that need one then skip themselves.
    QString m_display;
    // Null until launch() and again after cleanup(). The helpers use it without a check, so a test
    // must launch first.
    std::unique_ptr<AppDelegate> m_delegate;

    // The accounts are prepared before the delegate starts, because its store reads them while
    // launching. Returns null if the store does not get through its launch, which is why callers
    // wrap the call in QVERIFY.
    AppDelegate *launch(const QList<Account> &accounts)
    {
        StoreFixture::prepare(accounts);
        m_delegate = std::make_unique<AppDelegate>(linkedDock());
        m_delegate->applicationDidFinishLaunching();
        if (!StoreFixture::launched(*m_delegate->store()))
            return nullptr;
        // Runs what the launch put off to a later turn of the event loop, such as loading the
        // dock.
        QCoreApplication::processEvents();
        return m_delegate.get();
    }

    bool dockVisible() const { return m_delegate->dock()->isShown(); }
    void click(QSystemTrayIcon::ActivationReason reason, int item = 0)
    {
        // Emits the signal directly, so a click needs no tray host. The item must exist, as at()
        // does not accept an index out of range.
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
        // The delegate goes first, so that it does not run on while the time jumps back from a
        // moment a test had set.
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
        // Done before the delegate launches, as its migration has to find these accounts.
        previous.sync();

        AppDelegate delegate(linkedDock());
        // The store is made while launching and not in the constructor, which leaves room for the
        // migration to run before it.
        QVERIFY(!delegate.store());
        delegate.applicationDidFinishLaunching();
        QCOMPARE(delegate.store()->accounts(), QList<Account>{old});
        QVERIFY(delegate.projects());
        QVERIFY(delegate.dayStart());
        QVERIFY(Settings().boolValue("migratedFromGaugelet").value_or(false));
        QCOMPARE(delegate.statusItems().size(), 1);
        QVERIFY(delegate.statusItems().first()->isVisible());
        QVERIFY(!delegate.statusItems().first()->icon().isNull());
        // Without a reading each figure shows as a dash, not as 0%.
        QCOMPARE(delegate.statusItems().first()->toolTip(), QStringLiteral("Old: 5-hour – · weekly –"));
        // No turn of the event loop has passed since the launch, so dock() has to make the dock on
        // demand here.
        QVERIFY(!delegate.dock()->isShown());
        QCOMPARE(controller(delegate)->view()->screen().kind(), Screen::Kind::main);
        QVERIFY(!controller(delegate)->view()->selection());
    }

    void toolTipLines_data()
    {
        QTest::addColumn<std::optional<double>>("session");
        QTest::addColumn<std::optional<double>>("weekly");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("line");
        QTest::newRow("half rounds up") << std::optional(42.5) << std::optional<double>() << false
                                        << "Work: 5-hour 43% · weekly –";
        // A reading of 0.0 shows as 0%, whereas an empty optional, as in the row above, shows as a
        // dash. 42.49 goes down to 42, while 42.5 went up to 43.
        QTest::newRow("just below half") << std::optional(42.49) << std::optional(0.0) << false
                                         << "Work: 5-hour 42% · weekly 0%";
        // 99.5 rounds up as well, so a limit reads 100% slightly before it is used up.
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
        // The line is a function of its arguments alone, so this test launches no delegate.
        QCOMPARE(StatusToolTip::line("Work", session, weekly, stale), line);
    }

    // Stands among the private slots but is not run as a test, since Qt Test runs only slots that
    // return void. The same goes for titles() and iconKeys().
    QStringList toolTips() const
    {
        QStringList result;
        for (const StatusItem *item : m_delegate->statusItems())
            result.append(item->toolTip());
        return result;
    }

    QStringList titles() const
    {
        QStringList result;
        for (const StatusItem *item : m_delegate->statusItems())
            result.append(item->title());
        return result;
    }

    // A QIcon's cache key changes when the icon is replaced by a newly drawn one, so comparing
    // keys tells which items were redrawn without comparing pixels.
    QList<qint64> iconKeys() const
    {
        QList<qint64> result;
        for (const StatusItem *item : m_delegate->statusItems())
            result.append(item->icon().cacheKey());
        return result;
    }

    void oneItemPerShownAccountEachWithEveryLine()
    {
        QVERIFY(launch({}));
        QCOMPARE(toolTips(), QStringList{"Quotaring — add your Claude accounts"});
        QCOMPARE(titles(), QStringList{"Quotaring"});
        QVERIFY(!m_delegate->statusItems().first()->icon().isNull());

        QList<Account> accounts;
        for (const char *name : {"A", "B", "C", "D", "E"})
            accounts.append(StoreFixture::account(name, name));
        // Without this, launch() would prepare the accounts and build the second delegate while
        // the first one still runs.
        m_delegate.reset();
        QVERIFY(launch(accounts));
        AccountStore *store = m_delegate->store();
        const QStringList before = toolTips();
        const QString blank = "A: 5-hour – · weekly –\nB: 5-hour – · weekly –\nC: 5-hour – · weekly –\n"
                              "D: 5-hour – · weekly –\nE: 5-hour – · weekly –";
        // Five accounts give only three items, yet each tooltip has a line for all five.
        QCOMPARE(before, QStringList(3, blank));
        // Each item is told apart by its own account, the tooltip being the same for all.
        QCOMPARE(titles(), QStringList({"Quotaring — A", "Quotaring — B", "Quotaring — C"}));
        store->storeRuntime(StoreFixture::usage(12, 30), accounts[0].id);
        // The third argument makes the reading old enough to be marked as last known, as B's
        // expected line shows.
        store->storeRuntime(StoreFixture::usage(50, 60, 400), accounts[1].id);
        AccountRuntime reset = StoreFixture::usage(70, 80);
        // The five-hour limit was reset a second ago, so its 70% no longer holds: C must show a
        // dash there and still show the weekly 80%.
        reset.snapshot->fiveHour->resetsAt = Clock::now().addSeconds(-1);
        store->storeRuntime(reset, accounts[2].id);
        store->storeRuntime(StoreFixture::usage(5, 6), accounts[4].id);
        // The status items follow on a later turn of the event loop.
        QCOMPARE(toolTips(), before);
        const QString expected = "A: 5-hour 12% · weekly 30%\n"
                                 "B: 5-hour 50% · weekly 60% (last known; updating paused)\n"
                                 "C: 5-hour – · weekly 80%\nD: 5-hour – · weekly –\nE: 5-hour 5% · weekly 6%";
        // D got no reading and keeps its dashes. E has no item of its own, but its figures still
        // reach the three tooltips.
        QTRY_COMPARE(toolTips(), QStringList(3, expected));
        for (const StatusItem *item : m_delegate->statusItems())
            QVERIFY(item->isVisible());
    }

    void itemsFollowAccountChanges()
    {
        const Account a = StoreFixture::account("A", "A"), b = StoreFixture::account("B", "B"),
                      c = StoreFixture::account("C", "C");
        QVERIFY(launch({a}));
        AccountStore *store = m_delegate->store();

        store->addAccount(b);
        store->addAccount(c);
        QTRY_COMPARE(m_delegate->statusItems().size(), 3);
        const QString three = "A: 5-hour – · weekly –\nB: 5-hour – · weekly –\nC: 5-hour – · weekly –";
        QCOMPARE(toolTips(), QStringList(3, three));

        // While the number holds, the items stay and only a changed one is redrawn.
        const QList<StatusItem *> items = m_delegate->statusItems();
        // Taken after the items have settled at three, so that a redraw caused by the added
        // accounts is not mistaken for one caused by the reading.
        const QList<qint64> keys = iconKeys();
        store->storeRuntime(StoreFixture::usage(40, 50), a.id);
        QTRY_VERIFY(iconKeys().first() != keys.first());
        // The lists hold pointers, so equality means that the same objects were kept, not that
        // similar ones were made.
        QCOMPARE(m_delegate->statusItems(), items);
        // A's reading alters the tooltip of each item but only A's own icon, so the keys of B and
        // C must stand.
        QCOMPARE(iconKeys().mid(1), keys.mid(1));
        Account renamed = c;
        renamed.name = QStringLiteral("Client");
        store->updateAccount(renamed);
        QTRY_COMPARE(titles(), QStringList({"Quotaring — A", "Quotaring — B", "Quotaring — Client"}));
        QCOMPARE(m_delegate->statusItems(), items);

        store->removeAccount(b.id);
        QTRY_COMPARE(m_delegate->statusItems().size(), 2);
        // The remaining items keep their order, and A keeps its reading although the number of
        // items has changed.
        QCOMPARE(toolTips(), QStringList(2, "A: 5-hour 40% · weekly 50%\nClient: 5-hour – · weekly –"));
        QCOMPARE(titles(), QStringList({"Quotaring — A", "Quotaring — Client"}));

        store->removeAccount(a.id);
        store->removeAccount(c.id);
        // With the last account gone, the single fallback item comes back.
        QTRY_COMPARE(toolTips(), QStringList{"Quotaring — add your Claude accounts"});
    }

    // Tray hosts put a new icon left of the others: the icons still read
    // left to right in account order, also after the accounts change.
    void itemsReadLeftToRightInTheTray()
    {
        const QString trayer = QStandardPaths::findExecutable("trayer");
        if (m_display.isEmpty() || trayer.isEmpty())
            QSKIP("needs Xvfb and trayer");
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tray host must join the X server that the test's icons are on.
        environment.insert("DISPLAY", m_display);
        host.setProcessEnvironment(environment);
        host.start(trayer, {"--edge", "top", "--align", "left", "--widthtype", "request", "--height", "24"});
        QVERIFY(host.waitForStarted());
        // A started process is not yet a tray. Wait until Qt sees one before the icons are made.
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());

        const Account w = StoreFixture::account("Work", "W"), o = StoreFixture::account("Other", "O"),
                      c = StoreFixture::account("Client", "C");
        QVERIFY(launch({w, o}));
        // Holds when each icon lies strictly to the right of the one before. lastX begins at -1,
        // so a first icon at x = 0 passes. An icon without a valid area is not placed yet, which
        // gives false and lets QTRY_VERIFY ask again.
        const auto inOrder = [this] {
            qsizetype placed = 0;
            int lastX = -1;
            for (const StatusItem *item : m_delegate->statusItems()) {
                const QRect area = item->geometry();
                if (!area.isValid() || area.x() <= lastX)
                    return false;
                lastX = area.x();
                ++placed;
            }
            return placed == m_delegate->statusItems().size();
        };
        QTRY_VERIFY(inOrder());
        // Each icon's window is named after its account, also once renamed.
        const auto named = [this](const QStringList &titles) {
            // Read anew from the server at each try. Other windows have names too, so the expected
            // ones only have to be among them.
            const QStringList names = xWindowNames(m_display);
            return std::all_of(titles.begin(), titles.end(), [&names](const QString &title) { return names.contains(title); });
        };
        QTRY_VERIFY(named({"Quotaring — Work", "Quotaring — Other"}));
        Account renamed = o;
        renamed.name = QStringLiteral("Private");
        m_delegate->store()->updateAccount(renamed);
        QTRY_VERIFY(named({"Quotaring — Work", "Quotaring — Private"}));
        m_delegate->store()->addAccount(c);
        QTRY_COMPARE(m_delegate->statusItems().size(), 3);
        QTRY_VERIFY(inOrder());
        QTRY_VERIFY(named({"Quotaring — Work", "Quotaring — Private", "Quotaring — Client"}));

        // A tray host that starts anew gets the icons again, in order and named.
        host.kill();
        host.waitForFinished();
        // Wait until the loss is noticed; otherwise the checks after the restart could pass on
        // what the old host left behind.
        QTRY_VERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        host.start(trayer, {"--edge", "top", "--align", "left", "--widthtype", "request", "--height", "24"});
        QVERIFY(host.waitForStarted());
        // Allows 30 seconds instead of Qt Test's usual five: the host has to start, and each icon
        // has to be taken in, placed and named again. Both conditions must hold in the same try.
        QTRY_VERIFY_WITH_TIMEOUT(inOrder() && named({"Quotaring — Work", "Quotaring — Private", "Quotaring — Client"}),
                                 30000);
        // The icons are taken away while their host still runs, and only then is the host stopped.
        m_delegate.reset();
        host.kill();
        host.waitForFinished();
    }

    void storeChangesInOneTurnGiveOneRedraw()
    {
        const Account work = StoreFixture::account("Work", "W");
        QVERIFY(launch({work}));
        QSignalSpy redraws(m_delegate.get(), &AppDelegate::statusItemUpdated);
        const qint64 first = m_delegate->statusItems().first()->icon().cacheKey();
        // The loop does not go back to the event loop, so all 50 changes fall in one turn.
        for (int i = 0; i < 50; ++i)
            m_delegate->store()->storeRuntime(StoreFixture::usage(i, 10), work.id);
        // Still the old icon, as the redraw waits for the next turn.
        QCOMPARE(m_delegate->statusItems().first()->icon().cacheKey(), first);
        QTRY_COMPARE(redraws.count(), 1);
        // A second redraw waiting in the queue would come out here and raise the count.
        QCoreApplication::processEvents();
        QCOMPARE(redraws.count(), 1);
        QVERIFY(m_delegate->statusItems().first()->icon().cacheKey() != first);
        // The readings ran from 0 to 49, and the one redraw shows the last of them.
        QCOMPARE(toolTips(), QStringList{"Work: 5-hour 49% · weekly 10%"});

        // A change of the desktop's palette looks at the tray's colours again.
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        QTRY_COMPARE(redraws.count(), 2);
        // The palette belongs to the application and would outlast this test. Setting a default
        // one takes the change back.
        QApplication::setPalette(QPalette());
    }

    void anAnswerMakesOnlyItsOwnLineAgain()
    {
        const QList<Account> accounts{StoreFixture::account("A", "A"), StoreFixture::account("B", "B")};
        QVERIFY(launch(accounts));
        AccountStore *store = m_delegate->store();
        store->storeRuntime(StoreFixture::usage(10, 20), accounts[0].id);
        store->storeRuntime(StoreFixture::usage(30, 40), accounts[1].id);
        QTRY_COMPARE(toolTips().first(), QStringLiteral("A: 5-hour 10% · weekly 20%\nB: 5-hour 30% · weekly 40%"));

        // An hour on, both readings are stale; an answer for B makes B's line only.
        const Date later = Clock::now().addSeconds(3600);
        // The clock takes a function. This one holds its moment by value, so time stands still an
        // hour ahead.
        Clock::setNow([later] { return later; });
        store->storeRuntime(StoreFixture::usage(35, 40), accounts[1].id);
        // A's reading has aged too, but its line still lacks the stale mark, which shows that the
        // line was not made again.
        QTRY_COMPARE(toolTips().first(), QStringLiteral("A: 5-hour 10% · weekly 20%\nB: 5-hour 35% · weekly 40%"));

        // Every line follows a change that concerns all accounts.
        store->setRefreshMinutes(store->refreshMinutes());
        // The interval was set to the value it already had; the call alone is enough to have A's
        // line made again, now with its stale mark.
        QTRY_COMPARE(toolTips().first(),
                     QStringLiteral("A: 5-hour 10% · weekly 20% (last known; updating paused)\nB: 5-hour 35% · weekly 40%"));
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
        // A double click toggles the dock as a single click does.
        click(QSystemTrayIcon::DoubleClick);
        QVERIFY(dockVisible());
        // Checked without a turn of the event loop: the refresh begins within the click itself.
        QVERIFY(!refreshing.isEmpty());
        // The clock stands still, so the end of the refresh is stamped with exactly this time.
        QTRY_COMPARE(m_delegate->store()->lastRefresh(), std::optional<Date>(later));
        // Forget the signals from opening, so that the count below covers only what follows.
        refreshing.clear();
        // A middle click does nothing: the dock stays open.
        click(QSystemTrayIcon::MiddleClick);
        QVERIFY(dockVisible());
        click(QSystemTrayIcon::Trigger);
        QVERIFY(!dockVisible());
        QCOMPARE(refreshing.count(), 0);
    }

    void memoryFreedDuringARefreshGoesBackWhenItEnds()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps freed memory its own way");
#endif
        QVERIFY(launch({StoreFixture::account("Work", "W")}));
        m_delegate->dock();
        QCoreApplication::processEvents();
        // That trim works on a pool thread. If it were still running, it could hand back the
        // memory freed below before it is measured.
        QThreadPool::globalInstance()->waitForDone(); // the launch refresh's own trim
        // 32 MiB freed in runs between blocks still in use: free() gives back
        // only the heap's end, so these pages stay resident until trimmed.
        std::vector<void *> blocks(32 * 1024), inUse;
        // Writing to each block makes its pages resident. Memory that was only allocated would not
        // show in the figure.
        for (void *&block : blocks)
            block = std::memset(std::malloc(1000), 1, 1000);
        // Each 64th block stays in use: 63, 127 and so on, 512 in all. The 63 freed between two of
        // them make a run of about 63 kB, so whole pages lie inside it and can be given back.
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i % 64 == 63)
                inUse.push_back(blocks[i]);
            else
                std::free(blocks[i]);
        }
        const qint64 held = residentBytes();

        m_delegate->store()->refresh(true);
        // Asks for 16 MiB back, about half of what was freed, which leaves room for memory that
        // the refresh itself takes.
        QTRY_VERIFY(residentBytes() < held - 16 * 1024 * 1024);
        // Freed only after the measurement, since without them the runs could join up and be given
        // back with no trim.
        for (void *block : inUse)
            std::free(block);
    }

    void rightClickOffersOnlyQuit_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("item");
        // No account gives one fallback item at index 0. Two accounts give an item each, the
        // second at index 1.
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
        // The assignment inside the condition is meant: the macro tries again until the active
        // popup is a QMenu, and the pointer stays set for the checks below.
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
        // The second screen lies to the left of the first, so its x is negative: it covers x from
        // -1440 to -1 and y from 0 to 899.
        const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(-1440, 0, 1440, 900)};
        QTest::newRow("on the first") << two << QPoint(100, 100) << 0;
        QTest::newRow("on the one to the left") << two << QPoint(-10, 500) << 1;
        // At x = -10 the point is left of the first screen, and y = 950 is past the second one's
        // last row, 899. The nearest screen is not taken instead.
        QTest::newRow("below the left one") << two << QPoint(-10, 950) << -1;
        QTest::newRow("outside every screen") << two << QPoint(5000, 5000) << -1;
        // The point (60, 60) lies in both rectangles, so the order of the list decides.
        QTest::newRow("overlapping: the first in the list")
            << QList<QRect>{QRect(0, 0, 100, 100), QRect(50, 50, 100, 100)} << QPoint(60, 60) << 0;
    }

    void screenChoice()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, point);
        QFETCH(int, chosen);
        const auto index = ScreenChoice::firstContaining(screens, point);
        // An empty result becomes -1, which cannot be an index.
        QCOMPARE(index ? int(*index) : -1, chosen);
    }

    void theDockLoadsAfterTheIconsAndAFailedLoadLeavesTheTray()
    {
        StoreFixture::prepare({StoreFixture::account("Work", "W")});
        // Declared before the delegate, whose loader holds a reference to it, so that it outlives
        // the delegate.
        int loads = 0;
        AppDelegate delegate([&loads] {
            ++loads;
            return Result<MakeDockPanel, QString>(QStringLiteral("no module"));
        });
        delegate.applicationDidFinishLaunching();
        QVERIFY(delegate.statusItems().first()->isVisible());
        // The icon is up while the dock is not loaded yet; the load waits for a turn of the event
        // loop.
        QCOMPARE(loads, 0);
        QTRY_COMPARE(loads, 1);

        // A failed load is not tried again: asking for the dock, a click and a reopen all leave
        // the count at 1, and none of them needs a dock to be there.
        QVERIFY(!delegate.dock());
        emit delegate.statusItems().first()->activated(QSystemTrayIcon::Trigger);
        delegate.applicationShouldHandleReopen();
        QCOMPARE(loads, 1);
        QVERIFY(delegate.statusItems().first()->isVisible());
    }

    void dockLoaderNamesWhatFailed_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("named");
        QTest::newRow("no such file") << QDir::temp().filePath("quotaring-no-such-module.so") << "quotaring-no-such-module";
        // This is a real library that opens, so the failure comes from looking up the entry point
        // and the message has to name that symbol. The row depends on the library being at this
        // path.
        QTest::newRow("a library without the entry point")
            << QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1") << "quotaringMakeDockPanel";
    }

    void dockLoaderNamesWhatFailed()
    {
        QFETCH(QString, module);
        QFETCH(QString, named);
        const auto loaded = DockLoader::load(module);
        QVERIFY(!loaded);
        // The message is checked only for the part that failed, as the rest of its wording may
        // differ between systems.
        QVERIFY2(loaded.error().contains(named), qPrintable(loaded.error()));
    }

    void reopenShowsTheDockOnlyWhenHidden()
    {
        QVERIFY(launch({}));
        m_delegate->applicationShouldHandleReopen();
        QVERIFY(dockVisible());
        // Unlike a click, a second reopen does not toggle: the dock stays open.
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
        // The key press goes through the X server, so this tests the grab itself and the way from
        // it to the dock.
        xdotool.start(QStandardPaths::findExecutable("xdotool"), {"key", "ctrl+alt+t"});
        QVERIFY(xdotool.waitForFinished(30000));
        QTRY_VERIFY(dockVisible());

        // Written to the settings and not told to the delegate, which has to notice the change by
        // itself and let go of the key.
        Settings().setBool("hotkeyEnabled", false);
        QTRY_VERIFY(!m_delegate->hotKey());
        Settings().setBool("hotkeyEnabled", true);
        QTRY_VERIFY(m_delegate->hotKey());
    }

    // With no colour from the tray, the glyphs and tracks read on a light
    // panel and on a dark one alike, whatever the application's palette.
    void iconsReadOnLightAndDarkPanels_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("panel");
        const QList<std::pair<const char *, QColor>> panels{
            {"light", QColor(0xec, 0xec, 0xee)}, {"dark", QColor(0x24, 0x24, 0x26)}, {"black", QColor(0, 0, 0)}};
        // Three styles on three panels give nine rows, with names such as "rings, dark panel".
        for (const char *style : {"ringsAndPercent", "rings", "text"})
            for (const auto &[name, colour] : panels)
                QTest::addRow("%s, %s panel", style, name) << QString::fromLatin1(style) << colour;
    }

    void iconsReadOnLightAndDarkPanels()
    {
        QFETCH(QString, style);
        QFETCH(QColor, panel);
        // Set before the launch, so that the first icon is already drawn in this style.
        Settings().setString("menuStyle", style);
        const Account work = StoreFixture::account("Work", "W");
        QVERIFY(launch({work}));
        m_delegate->store()->storeRuntime(StoreFixture::usage(30, 40), work.id);
        // The dashes go once both figures have reached the item. Measured sooner, the icon could
        // still be the one without a reading.
        QTRY_VERIFY(!m_delegate->statusItems().first()->toolTip().contains(QStringLiteral("–")));
        const QIcon icon = m_delegate->statusItems().first()->icon();
        // The caption below the ring (the whole square in the text style).
        const int caption = readablePixels(icon, panel, style == "text" ? 0 : 13, 22);
        // The count is the message, so a failure shows how far below 20 it fell.
        QVERIFY2(caption >= 20, qPrintable(QString::number(caption)));
        if (style != "text") {
            // The tracks: the weekly ring at 40% leaves most of the inner track empty.
            const int rings = readablePixels(icon, panel, 0, 12);
            // Rows 0 to 11 were counted here and rows 13 to 21 for the caption, so row 12, between
            // the two, belongs to neither.
            QVERIFY2(rings >= 40, qPrintable(QString::number(rings)));
        }
    }

    // A tray that publishes its text colour gets icons drawn in it, with a
    // rim that sets that ink apart on a panel of any colour.
    void iconsTakeTheTraysOwnColour()
    {
        if (m_display.isEmpty())
            QSKIP("needs Xvfb");
        // The test plays the tray itself, over a connection of its own.
        xcb_connection_t *tray = xcb_connect(m_display.toLatin1().constData(), nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(tray)).data;
        const xcb_window_t manager = xcb_generate_id(tray);
        // An input-only window is never drawn, which is enough here: it only carries the property
        // and owns the selection.
        xcb_create_window(tray, XCB_COPY_FROM_PARENT, manager, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const auto atom = [tray](const QByteArray &name) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                tray, xcb_intern_atom(tray, 0, uint16_t(name.size()), name.constData()), nullptr);
            const xcb_atom_t value = reply->atom;
            std::free(reply);
            return value;
        };
        // Orange text: 0xffff, 0x8000, 0 for "normal", then the other three.
        const uint32_t colours[12] = {0xffff, 0x8000, 0, 0xffff, 0, 0, 0xffff, 0xffff, 0, 0, 0xffff, 0};
        // Set before the selection is taken, so that there is no moment at which the tray exists
        // without its colours.
        xcb_change_property(tray, XCB_PROP_MODE_REPLACE, manager, atom("_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL,
                            32, 12, colours);
        // Owning this selection is what makes a window the system tray of screen 0.
        xcb_set_selection_owner(tray, manager, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
        // Waits for a reply, so that the server has handled the requests above before the delegate
        // looks for a tray.
        std::free(xcb_get_input_focus_reply(tray, xcb_get_input_focus(tray), nullptr));

        Settings().setString("menuStyle", "rings");
        QVERIFY(launch({StoreFixture::account("Work", "W")}));
        // Caption pixels of the first icon in the hues between `from` and `to`.
        const auto tinted = [this](int from, int to) {
            const QImage image = m_delegate->statusItems().first()->icon().pixmap(22, 22).toImage();
            int count = 0;
            for (int y = 13; y < 22; ++y) {
                for (int x = 0; x < 22; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Faint edge pixels and greys are left out, as their hue says little. The
                    // orange of 255, 128, 0 has a hue of 30, in the middle of the range 15 to 45.
                    count += pixel.alpha() > 150 && pixel.hsvHue() >= from && pixel.hsvHue() <= to
                          && pixel.hsvSaturationF() > 0.5;
                }
            }
            return count;
        };
        QVERIFY2(tinted(15, 45) >= 10, qPrintable(QString::number(tinted(15, 45))));
        // Orange is light ink: its rim sets it apart on a panel of any colour.
        for (const QColor &panel : {QColor(Qt::black), QColor(Qt::white), QColor(255, 128, 0)}) {
            // On the orange panel the ink has no contrast of its own, so the readable pixels there
            // must come from the rim.
            const int readable = readablePixels(m_delegate->statusItems().first()->icon(), panel, 13, 22);
            QVERIFY2(readable >= 20, qPrintable(panel.name() + ": " + QString::number(readable)));
        }

        // The tray publishes another colour: the next refresh's end reads it.
        const uint32_t blue[12] = {0x2000, 0x4000, 0xffff, 0xffff, 0, 0, 0xffff, 0xffff, 0, 0, 0xffff, 0};
        // The new text colour is about 32, 64, 255. Its hue of 231 lies within 200 to 240 and well
        // outside the orange range.
        xcb_change_property(tray, XCB_PROP_MODE_REPLACE, manager, atom("_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL,
                            32, 12, blue);
        std::free(xcb_get_input_focus_reply(tray, xcb_get_input_focus(tray), nullptr));
        // Returns when the refresh has ended. The redraw may come a turn later, so the next check
        // still polls.
        QCoro::waitFor(m_delegate->store()->refresh(true));
        QTRY_VERIFY2(tinted(200, 240) >= 10, qPrintable(QString::number(tinted(200, 240))));
        // No caption pixel may keep the old ink, so the icon was drawn anew and not painted over.
        QCOMPARE(tinted(15, 45), 0);
        // Closing the connection destroys the window and gives up the selection, so later tests do
        // not find this tray.
        xcb_disconnect(tray);
    }

    // While another program holds Ctrl+Alt+T the settings screen says so and
    // its toggle reads off; switched on again, the key is tried anew.
    void aTakenHotKeyIsSaidInTheSettings()
    {
        if (m_display.isEmpty())
            QSKIP("needs Xvfb");
        OtherClient other(m_display);
        // Taken before the launch, so that the delegate's first attempt already meets a held key.
        QVERIFY(other.grab());
        QVERIFY(launch({}));
        SettingsModel settings;
        QTRY_COMPARE(HotKeyStatus::instance().state(), HotKeyStatus::State::taken);
        QVERIFY(!m_delegate->hotKey());
        // The setting was not switched off, and by default it is on. The toggle reads off because
        // the key could not be had.
        QVERIFY(!settings.hotkeyEnabled());
        QVERIFY(settings.showsHotkeyNote());
        QCOMPARE(settings.hotkeyNote(), "Another program uses Ctrl+Alt+T (often the desktop's terminal shortcut). "
                                        "Free it in the desktop's keyboard settings, then switch this on again, or add "
                                        "a shortcut there of your own that runs the command quotaring: it opens this "
                                        "panel.");
        // The hint must not offer a shortcut that does not open the panel.
        QVERIFY(!settings.trayHint().contains("Ctrl+Alt+T"));

        // Returns only once the server has released the key, so the new attempt below cannot run
        // into the old grab.
        other.ungrab();
        QSignalSpy changes(&settings, &SettingsModel::hotkeyEnabledChanged);
        // The setting already stood at on, so this must lead to a new attempt even though the
        // value does not change.
        settings.setHotkeyEnabled(true);
        QTRY_VERIFY(m_delegate->hotKey());
        QVERIFY(settings.hotkeyEnabled());
        QVERIFY(!settings.showsHotkeyNote());
        QVERIFY(settings.trayHint().endsWith(" Or press Ctrl+Alt+T."));
        // How often the signal comes is left open; the view only needs to hear of the change at
        // least once.
        QVERIFY(changes.size() >= 1);

        settings.setHotkeyEnabled(false);
        // Off by choice is a state apart from `taken`, so the toggle reads off here without the
        // note.
        QTRY_COMPARE(HotKeyStatus::instance().state(), HotKeyStatus::State::off);
        QVERIFY(!settings.hotkeyEnabled());
        QVERIFY(!settings.showsHotkeyNote());
        // Puts the setting back to on, as it was at the launch.
        Settings().setBool("hotkeyEnabled", true);
    }
};

// The macro supplies main() and the display name for the constructor. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QUOTARING_X11_TEST_MAIN(TestAppDelegate)

#include "tst_appdelegate.moc"
