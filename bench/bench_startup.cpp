// Start-up and memory of the application as a user meets it: on an X server
// (Xvfb) with a tray host (trayer), 10 accounts and a warm usage cache.
//  - from exec to the tray icon embedded in the tray host;
//  - resident (RSS) and proportional (PSS) memory, settled, after the dock was
//    opened and closed once with clicks on the tray icon;
//  - the time from asking for the dock to its first frame, the first time and
//    again after it was closed.
// Each figure is a ratio to its floor measured in the same run: floor_tray, a
// bare QApplication with a tray icon, and floor_quick, the same plus one Qt
// Quick window shown and hidden.
//
// "--dock-open" is the child that times the dock's frames in-process.
#include "accountstore.h"
#include "appdelegate.h"
#include "benchpaths.h"
#include "clock.h"
#include "dockpanelcontroller.h"
#include "filewriter.h"
#include "settings.h"
#include "storedjson.h"
#include "x11windows.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int accountCount = 10;
constexpr int runs = 5;
constexpr int dockOpens = 11;
constexpr double dockFrameGoalMs = 50;
constexpr double memoryGoal = 1.3; // times the tray-icon floor
constexpr double embedGoal = 1.3;

template<typename T>
T median(std::vector<T> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The dock's frames, timed inside the application: from the toggle a click
// makes to the first frame the window presents.
int runDockOpen(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quotaring"));
    QApplication::setApplicationName(QStringLiteral("Quotaring"));
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    QTest::qWait(1000); // past start-up, the dock's content loaded

    QQuickView *panel = delegate.dock()->panel();
    std::vector<double> opens;
    for (int i = 0; i < dockOpens; ++i) {
        double frameMs = -1;
        QElapsedTimer clock;
        const auto drawn = QObject::connect(panel, &QQuickWindow::frameSwapped, [&] {
            if (frameMs < 0)
                frameMs = clock.nsecsElapsed() / 1e6;
        });
        clock.start();
        delegate.toggleDock(false);
        if (!QTest::qWaitFor([&] { return frameMs >= 0; }, 5000))
            return 1;
        QObject::disconnect(drawn);
        QTest::qWait(400); // the fade ends
        delegate.dock()->close();
        QTest::qWait(600); // whatever closing gives back is given back
        opens.push_back(frameMs);
    }
    std::printf("%.2f %.2f\n", opens.front(), median(std::vector(opens.begin() + 1, opens.end())));
    return 0;
}

// Ten accounts in the defaults and their last readings in the usage cache.
bool prepareHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // Nothing listens there: the launch refresh fails at once and touches no network.
    qputenv("QUOTARING_API_BASE_URL", "http://127.0.0.1:9");
    QList<Account> accounts;
    for (int i = 0; i < accountCount; ++i) {
        accounts.append({QUuid::createUuid(), QStringLiteral("Account %1").arg(i), QString::number(i),
                         home.path() + QStringLiteral("/.claude-%1").arg(i), std::nullopt});
    }
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
    settings.setBool(QStringLiteral("migratedFromGaugelet"), true);
    settings.sync();

    AccountStore store;
    if (!QTest::qWaitFor([&] { return store.lastRefresh().has_value(); }, 10000))
        return false;
    for (int i = 0; i < accountCount; ++i) {
        AccountRuntime runtime;
        runtime.status = AccountStatus::Kind::ok;
        runtime.snapshot = UsageSnapshot{UsageWindow{10.0 * i, std::nullopt}, UsageWindow{5.0 * i, std::nullopt},
                                         std::nullopt, std::nullopt, Clock::now()};
        store.storeRuntime(runtime, accounts[i].id);
    }
    FileWriter::waitForWrites();
    return true;
}

struct Memory {
    qint64 rssKb = 0;
    qint64 pssKb = 0;
};

Memory memoryOf(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory memory;
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "Rss:")
            memory.rssKb = fields[1].toLongLong();
        if (fields.size() >= 2 && fields[0] == "Pss:")
            memory.pssKb = fields[1].toLongLong();
    }
    return memory;
}

// The memory once it stops moving: two readings 250 ms apart within 64 KiB.
Memory settledMemory(qint64 pid)
{
    Memory last = memoryOf(pid);
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(250);
        const Memory now = memoryOf(pid);
        if (i >= 3 && std::abs(now.rssKb - last.rssKb) < 64)
            return now;
        last = now;
    }
    return last;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QThread::usleep(500);
    }
    return true;
}

bool isTrayIcon(QSize size)
{
    return size.width() <= 64 && size.height() <= 64;
}

bool isDock(QSize size)
{
    return size.width() == 480;
}

bool click(QPoint at)
{
    return QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()),
                                                         QString::number(at.y()), "click", "1"})
        == 0;
}

struct Run {
    double embedMs = 0;
    Memory started;     // settled after start-up
    Memory afterDock;   // settled after one dock open and close (the app), or as started
};

class Child
{
public:
    ~Child()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool start(const QString &program, const X11Windows &x11, Run &run)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        m_process.start(program);
        if (!m_process.waitForStarted())
            return false;
        if (!waitFor([&] { return locateIcon(x11); })) {
            std::fprintf(stderr, "%s: no tray icon was embedded\n", qPrintable(program));
            return false;
        }
        run.embedMs = clock.nsecsElapsed() / 1e6;
        return true;
    }
    // The tray host lays its icons out again as more of them arrive.
    bool locateIcon(const X11Windows &x11)
    {
        return (m_icon = x11.find(m_process.processId(), isTrayIcon)).has_value();
    }
    qint64 pid() const { return m_process.processId(); }
    QPoint iconCentre() const { return m_icon->center(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    std::optional<QRect> m_icon;
};

bool measureApp(const X11Windows &x11, Run &run)
{
    Child app;
    if (!app.start(BenchPaths::appBinary(), x11, run))
        return false;
    run.started = settledMemory(app.pid());
    if (!app.locateIcon(x11))
        return false;
    const auto dockShown = [&] { return x11.find(app.pid(), isDock).has_value(); };
    if (!click(app.iconCentre()) || !waitFor(dockShown)) {
        std::fprintf(stderr, "a click on the tray icon showed no dock\n");
        return false;
    }
    QThread::msleep(500); // the fade ends
    if (!click(app.iconCentre()) || !waitFor([&] { return !dockShown(); })) {
        std::fprintf(stderr, "a second click on the tray icon did not hide the dock\n");
        return false;
    }
    run.afterDock = settledMemory(app.pid());
    return true;
}

bool measureFloor(const QString &name, const X11Windows &x11, Run &run)
{
    Child floor;
    if (!floor.start(BenchPaths::floorBinary(name), x11, run))
        return false;
    if (name == QLatin1String("floor_quick")) {
        QProcess &process = floor.process();
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return false;
        }
    }
    run.started = run.afterDock = settledMemory(floor.pid());
    return true;
}

struct DockFrames {
    double firstMs = 0;
    double reopenMs = 0;
};

bool measureDockFrames(DockFrames &frames)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dock-open")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 2)
        return false;
    frames = {fields[0].toDouble(), fields[1].toDouble()};
    return true;
}

double mib(qint64 kb)
{
    return double(kb) / 1024;
}

const char *verdict(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}

}

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--dock-open")
        return runDockOpen(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !prepareHome(home))
        return 1;

    XvfbServer xvfb;
    if (!xvfb.start(QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    qputenv("DISPLAY", xvfb.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    X11Windows x11;
    QProcess trayer;
    trayer.setStandardOutputFile(QProcess::nullDevice());
    trayer.setStandardErrorFile(QProcess::nullDevice());
    trayer.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                             "24", "--SetDockType", "true"});
    if (!x11.connect(xvfb.display()) || !trayer.waitForStarted() || !waitFor([&] { return x11.hasTrayHost(); })) {
        std::fprintf(stderr, "the tray host (trayer) did not start\n");
        return 2;
    }

    std::vector<double> appEmbed, trayEmbed, quickEmbed;
    std::vector<qint64> appRss, appPss, appStartRss, trayRss, trayPss, quickRss, quickPss;
    for (int i = 0; i < runs; ++i) {
        Run quotaring, tray, quick;
        if (!measureApp(x11, quotaring) || !measureFloor(QStringLiteral("floor_tray"), x11, tray)
            || !measureFloor(QStringLiteral("floor_quick"), x11, quick))
            return 1;
        appEmbed.push_back(quotaring.embedMs);
        appStartRss.push_back(quotaring.started.rssKb);
        appRss.push_back(quotaring.afterDock.rssKb);
        appPss.push_back(quotaring.afterDock.pssKb);
        trayEmbed.push_back(tray.embedMs);
        trayRss.push_back(tray.afterDock.rssKb);
        trayPss.push_back(tray.afterDock.pssKb);
        quickEmbed.push_back(quick.embedMs);
        quickRss.push_back(quick.afterDock.rssKb);
        quickPss.push_back(quick.afterDock.pssKb);
    }
    DockFrames frames;
    if (!measureDockFrames(frames)) {
        std::fprintf(stderr, "the dock's frames could not be timed\n");
        return 1;
    }
    trayer.kill();
    trayer.waitForFinished();

    const double embed = median(appEmbed), trayFloor = median(trayEmbed);
    std::printf("start-up, %d accounts, warm cache, Xvfb with trayer, median of %d:\n", accountCount, runs);
    std::printf("  exec to embedded tray icon %.1f ms = %.2f x the tray-icon floor (%.1f ms; goal <= %.1f x, %s); "
                "Qt Quick floor %.1f ms\n",
                embed, embed / trayFloor, trayFloor, embedGoal, verdict(embed / trayFloor <= embedGoal),
                median(quickEmbed));
    const double rss = mib(median(appRss)), rssFloor = mib(median(trayRss)), quickRssFloor = mib(median(quickRss));
    std::printf("  RSS after one dock open and close %.1f MiB = %.2f x the tray-icon floor (%.1f MiB; goal <= %.1f x, "
                "%s), %.2f x the Qt Quick floor (%.1f MiB); before the dock was opened %.1f MiB\n",
                rss, rss / rssFloor, rssFloor, memoryGoal, verdict(rss / rssFloor <= memoryGoal), rss / quickRssFloor,
                quickRssFloor, mib(median(appStartRss)));
    const double pss = mib(median(appPss)), pssFloor = mib(median(trayPss));
    std::printf("  PSS after one dock open and close %.1f MiB = %.2f x the tray-icon floor (%.1f MiB), "
                "%.2f x the Qt Quick floor (%.1f MiB)\n",
                pss, pss / pssFloor, pssFloor, pss / mib(median(quickPss)), mib(median(quickPss)));
    std::printf("  dock to its first frame: first opening %.1f ms, reopening after a close %.1f ms (goal < %.0f ms, %s)\n",
                frames.firstMs, frames.reopenMs, dockFrameGoalMs,
                verdict(frames.firstMs < dockFrameGoalMs && frames.reopenMs < dockFrameGoalMs));
    return 0;
}
