// Start-up and memory of the application as a user meets it: on an X server
// (Xvfb) with a tray host (trayer), 10 accounts and a usage cache with readings
// from an hour ago (shown at once, and asked for again by the launch refresh),
// its refreshes answered over HTTPS with HTTP/2 by a loopback usage service.
//  - from exec to the tray icon embedded in the tray host;
//  - resident (RSS) and proportional (PSS) memory, settled, after the dock was
//    opened and closed once with clicks on the tray icon;
//  - the time from asking for the dock to its first frame, the first time and
//    again after it was closed; and from a switch to the projects page (100
//    pinned and 100 recent folders), or to the settings page, to its first
//    frame, with 10, 50 and 200 accounts;
//  - how long each frame takes to draw while the dock opens and while the
//    bubble springs to a new page's place, against the frames of a bare Qt
//    Quick window springing a rounded rectangle in the same process and
//    against painting the page shown once through an opacity; the frames with the
//    bubble at rest, where the pages made ahead lay themselves out, apart;
//  - the main thread's wake-ups per minute with the dock closed after a use,
//    between two refreshes, against the bare tray-icon program's.
// Each figure is a ratio to its floor measured in the same run: floor_tray, a
// bare QApplication with a tray icon, and floor_quick, the same plus one Qt
// Quick window shown and hidden.
// Then the memory the pages take, with the application object run in-process
// by a child: RSS after the cards page only, with the settings page open,
// after every page (cards, settings, projects with 100 pinned and 100 recent
// folders) with the dock closed again, and the growth per account between 10
// and 200 accounts with the dock never opened and with the settings page open.
//
// "--dock-open" is the child that times the dock's frames in-process;
// "--pages" the child that visits the pages, waiting for a line on its
// standard input after each step it reports; "--idle" the child that counts
// its wake-ups after a use of the dock; "--home N" the child that makes a
// home with N accounts.
#include "accountstore.h"
#include "benchapp.h"
#include "benchhome.h"
#include "benchpaths.h"
#include "childwait.h"
#include "clock.h"
#include "dockpanelcontroller.h"
#include "docknavigation.h"
#include "docktarget.h"
#include "filewriter.h"
#include "framemeter.h"
#include "h2usageservice.h"
#include "projectstore.h"
#include "traydisplay.h"
#include "wakeups.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int accountCount = 10;
constexpr int someAccounts = 50;
constexpr int manyAccounts = 200;
constexpr int folderCount = 100; // pinned projects, and as many recent folders
constexpr int runs = 5;
constexpr std::chrono::milliseconds answerDelay{200};
constexpr int dockOpens = 11;
constexpr int pageShows = 7;
constexpr double dockFrameGoalMs = 50;
constexpr double pageFrameGoalMs = 50;
constexpr double memoryGoal = 1.3; // times the tray-icon floor
constexpr double embedGoal = 1.3;
constexpr double dockMemoryGoalMiB = 60;
constexpr double pagesGoal = 1.3; // every page visited, times the cards page only
constexpr double perAccountGoalMiB = 0.05;
constexpr double frameGoalMs = 16;
constexpr double wakeupGoal = 2; // times the tray-icon floor's
constexpr int idleSeconds = 45;

template<typename T>
T median(std::vector<T> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The frames of animations: the first of each, and the worst of all.
struct Frames {
    std::vector<double> firsts;
    std::vector<double> all;
    FrameTimes worst;

    void add(const FrameMeter &meter)
    {
        if (meter.frames().empty())
            return;
        firsts.push_back(meter.frames().front().totalMs());
        for (const FrameTimes &frame : meter.frames()) {
            all.push_back(frame.totalMs());
            if (frame.totalMs() > worst.totalMs())
                worst = frame;
        }
    }
    double firstMs() const { return firsts.empty() ? 0 : median(firsts); }
    double medianMs() const { return all.empty() ? 0 : median(all); }
};

// From a call to the first frame the panel presents after it.
template<typename Step>
std::optional<double> timeToFrame(QQuickView *panel, Step step)
{
    double frameMs = -1;
    QElapsedTimer clock;
    const auto drawn = QObject::connect(panel, &QQuickWindow::frameSwapped, [&] {
        if (frameMs < 0)
            frameMs = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    step();
    const bool presented = QTest::qWaitFor([&] { return frameMs >= 0; }, 5000);
    QObject::disconnect(drawn);
    return presented ? std::optional(frameMs) : std::nullopt;
}

// A switch to a page: the call that builds it, the wait for the render
// loop, and the first frame showing it.
struct PageShow {
    double toFrameMs = 0;
    double buildMs = 0;
    FrameTimes frame;

    double waitMs() const { return toFrameMs - buildMs - frame.totalMs(); }
};

struct PageFrames {
    PageShow first;
    double arrivalMs = 0; // the projects page's folders, read off the main thread
    PageShow again;       // the median of the later switches
    double paintMs = 0;   // painting the page once through an opacity, median
};

// From the first of `store`'s folders arriving after `step` to the next frame.
template<typename Step>
std::optional<double> arrivalToFrame(QQuickView *panel, const ProjectStore *store, Step step)
{
    std::optional<QElapsedTimer> clock;
    double frameMs = -1;
    const auto arrived = QObject::connect(store, &ProjectStore::pinnedChanged, [&] {
        if (!clock)
            clock.emplace().start();
    });
    const auto drawn = QObject::connect(panel, &QQuickWindow::frameSwapped, [&] {
        if (clock && frameMs < 0)
            frameMs = clock->nsecsElapsed() / 1e6;
    });
    step();
    const bool presented = QTest::qWaitFor([&] { return frameMs >= 0; }, 5000);
    QObject::disconnect(arrived);
    QObject::disconnect(drawn);
    return presented ? std::optional(frameMs) : std::nullopt;
}

// How long the painting of a frame takes that paints the page shown once
// through an opacity, as each frame of a page's fade does, and the bubble's
// pieces under it: the least such a frame costs.
double paintPageMs(QQuickView *panel, QQuickItem *page)
{
    std::optional<double> paintMs;
    const FrameMeter meter(panel);
    page->setOpacity(0.99);
    if (QTest::qWaitFor([&] { return !meter.frames().empty(); }, 5000))
        paintMs = meter.frames().front().renderMs;
    page->setOpacity(1);
    const bool restored = QTest::qWaitFor([&] { return meter.frames().size() > 1; }, 5000);
    return restored ? paintMs.value_or(0) : 0;
}

// The first time and the median of the later times a page is built and drawn,
// each switch made from the cards page with a click on the strip, so that the
// bubble springs to its place. The projects page reads its folders each time
// it opens: the first time, the frame after they arrive is timed too.
std::optional<PageFrames> pageFrames(AppDelegate &delegate, const DockTarget &page, Frames &springs)
{
    auto *dock = static_cast<DockPanelController *>(delegate.dock());
    QObject *strip = dock->panel()->rootObject()->findChild<QObject *>(QStringLiteral("dockStrip"));
    QObject *host = dock->panel()->rootObject()->findChild<QObject *>(QStringLiteral("pageHost"));
    if (!strip || !host)
        return std::nullopt;
    const auto tap = [&](const DockTarget &target) {
        QMetaObject::invokeMethod(strip, "tapped", Q_ARG(QString, target.text()));
    };
    const DockTarget cards = DockTarget::account(delegate.store()->accounts().first().id);
    std::vector<double> paints;
    const auto show = [&]() -> std::optional<PageShow> {
        tap(cards);
        QTest::qWait(1000); // drawn, the spring ended, the pages ahead made
        const FrameMeter meter(dock->panel());
        PageShow shown;
        const auto frameMs = timeToFrame(dock->panel(), [&] {
            QElapsedTimer clock;
            clock.start();
            tap(page);
            shown.buildMs = clock.nsecsElapsed() / 1e6;
        });
        if (!frameMs || meter.frames().empty())
            return std::nullopt;
        shown.toFrameMs = *frameMs;
        shown.frame = meter.frames().front();
        QTest::qWait(800); // the bubble's spring to the page's place
        springs.add(meter);
        auto *page = host->property("current").value<QQuickItem *>();
        if (!page)
            return std::nullopt;
        paints.push_back(paintPageMs(dock->panel(), page));
        return shown;
    };
    PageFrames frames;
    std::vector<PageShow> shows;
    for (int i = 0; i < pageShows; ++i) {
        std::optional<PageShow> shown;
        if (i == 0 && page.kind() == DockTarget::Kind::projects) {
            const auto arrivalMs = arrivalToFrame(dock->panel(), delegate.projects(), [&] { shown = show(); });
            if (!arrivalMs)
                return std::nullopt;
            frames.arrivalMs = *arrivalMs;
        } else {
            shown = show();
        }
        if (!shown)
            return std::nullopt;
        shows.push_back(*shown);
    }
    frames.first = shows.front();
    std::vector later(shows.begin() + 1, shows.end());
    std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end(),
                     [](const PageShow &a, const PageShow &b) { return a.toFrameMs < b.toFrameMs; });
    frames.again = later[later.size() / 2];
    frames.paintMs = median(paints);
    return frames;
}

// Everything the "--dock-open" child measures, handed to the parent as one
// line of numbers.
struct DockFrames {
    double firstMs = 0;
    double reopenMs = 0;
    PageFrames projects;
    PageFrames settings;
    double firstOpeningFirstMs = 0;
    FrameTimes firstOpeningWorst;
    double openingFirstMs = 0;
    FrameTimes openingWorst;
    double springFirstMs = 0;
    double springMedianMs = 0;
    FrameTimes springWorst;
    FrameTimes motionWorst; // any frame while something in the dock moved
    FrameTimes stillWorst;  // any frame with the bubble at rest: a page made ahead lays itself out
    double floorFirstMs = 0;
    FrameTimes floorWorst;

    std::vector<double *> fields()
    {
        std::vector<double *> all{&firstMs, &reopenMs, &projects.arrivalMs, &projects.paintMs, &settings.paintMs};
        const auto frame = [&](FrameTimes &f) {
            all.insert(all.end(), {&f.polishMs, &f.syncMs, &f.renderMs, &f.flushMs});
        };
        for (PageShow *show : {&projects.first, &projects.again, &settings.first, &settings.again}) {
            all.insert(all.end(), {&show->toFrameMs, &show->buildMs});
            frame(show->frame);
        }
        for (const auto &[firstMs, worst] : {std::pair{&firstOpeningFirstMs, &firstOpeningWorst},
                                             std::pair{&openingFirstMs, &openingWorst},
                                             std::pair{&springFirstMs, &springWorst},
                                             std::pair{&floorFirstMs, &floorWorst}}) {
            all.push_back(firstMs);
            frame(*worst);
        }
        all.push_back(&springMedianMs);
        frame(motionWorst);
        frame(stillWorst);
        return all;
    }
};

// The floor of a frame: a bare Qt Quick window of the dock's size whose one
// rounded rectangle springs between two heights, as the bubble does.
Frames floorSprings()
{
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nItem {\n"
                      "  property bool tall: false\n"
                      "  Rectangle { x: 60; width: 384; radius: 16; color: '#262626'; height: parent.tall ? 700 : 300\n"
                      "    Behavior on height { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.25 } } }\n"
                      "}\n",
                      QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.resize(480, 900);
    view.show();
    Frames frames;
    if (!QTest::qWaitForWindowExposed(&view))
        return frames;
    QTest::qWait(600);
    for (int i = 0; i < pageShows; ++i) {
        const FrameMeter meter(&view);
        view.rootObject()->setProperty("tall", i % 2 == 0);
        QTest::qWait(1000);
        frames.add(meter);
    }
    return frames;
}

// The dock's frames, timed inside the application: from the toggle a click
// makes to the first frame the window presents, and how long each frame of
// its opening takes to draw; then from a switch to the projects page, and to
// the settings page, to the first frame showing it, and each frame's drawing
// while the bubble springs to the page's height; then the same springs in a
// bare window.
int runDockOpen(int argc, char *argv[])
{
    BenchApp bench(argc, argv);
    AppDelegate &delegate = bench.delegate;
    QTest::qWait(1000); // past start-up, the dock's content loaded

    QQuickView *panel = static_cast<DockPanelController *>(delegate.dock())->panel();
    QObject *host = panel->rootObject()->findChild<QObject *>(QStringLiteral("pageHost"));
    if (!host)
        return 1;
    const FrameMeter everyFrame(panel, [host] { return host->property("still").toBool(); });
    std::vector<double> opens;
    Frames firstOpening, openings, springs;
    for (int i = 0; i < dockOpens; ++i) {
        const FrameMeter meter(panel);
        const auto frameMs = timeToFrame(panel, [&] { delegate.toggleDock(false); });
        if (!frameMs)
            return 1;
        QTest::qWait(400); // the fade ends
        (i == 0 ? firstOpening : openings).add(meter);
        delegate.dock()->close();
        QTest::qWait(600); // whatever closing gives back is given back
        opens.push_back(*frameMs);
    }
    delegate.toggleDock(false);
    QTest::qWait(400);
    const auto projects = pageFrames(delegate, DockTarget::Kind::projects, springs);
    const auto settings = pageFrames(delegate, DockTarget::Kind::settings, springs);
    if (!projects || !settings)
        return 1;
    FrameTimes motionWorst, stillWorst;
    for (const FrameTimes &frame : everyFrame.frames()) {
        FrameTimes &worst = frame.still ? stillWorst : motionWorst;
        if (frame.totalMs() > worst.totalMs())
            worst = frame;
    }
    const Frames floor = floorSprings();
    DockFrames frames{opens.front(), median(std::vector(opens.begin() + 1, opens.end())), *projects, *settings,
                      firstOpening.firstMs(), firstOpening.worst, openings.firstMs(), openings.worst,
                      springs.firstMs(), springs.medianMs(), springs.worst, motionWorst, stillWorst,
                      floor.firstMs(), floor.worst};
    for (const double *field : frames.fields())
        std::printf("%.2f ", *field);
    std::printf("\n");
    return 0;
}

// The main thread's wake-ups per minute with the dock closed after a use,
// between two refreshes: counted from 2 s after a refresh ended until the
// next one starts, or for at most the given time.
int runIdle(int argc, char *argv[])
{
    BenchApp bench(argc, argv);
    if (!bench.launched())
        return 1;
    bench.showPage(DockTarget::account(bench.delegate.store()->accounts().first().id));
    bench.showPage(DockTarget::Kind::settings);
    bench.showPage(DockTarget::account(bench.delegate.store()->accounts().first().id));
    bench.closeDock();
    const AccountStore &store = *bench.delegate.store();
    bool started = false;
    const auto watching = QObject::connect(&store, &AccountStore::isRefreshingChanged, [&] {
        started = started || store.isRefreshing();
    });
    if (!QTest::qWaitFor([&] { return started && !store.isRefreshing(); }, 120000))
        return 1;
    QObject::disconnect(watching);
    QTest::qWait(2000);
    QMetaObject::Connection stopping;
    const double perMinute = wakeupsPerMinute(idleSeconds, [&](const std::function<void()> &stop) {
        stopping = QObject::connect(&store, &AccountStore::isRefreshingChanged, stop);
    });
    QObject::disconnect(stopping);
    std::printf("%.2f\n", perMinute);
    return 0;
}

// Says that a step is done and waits for the parent's line, which comes once
// it has read the memory.
bool reportAndWait(const char *step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    bool ready = false;
    QObject::connect(&input, &QSocketNotifier::activated, [&] { ready = true; });
    if (!QTest::qWaitFor([&] { return ready; }, 300000))
        return false;
    char line[16];
    return ::read(STDIN_FILENO, line, sizeof line) > 0;
}

// The pages visited in turn by the application object, as clicks on the strip would.
int runPages(int argc, char *argv[])
{
    BenchApp bench(argc, argv);
    if (!bench.launched())
        return 1;
    QTest::qWait(1000); // past start-up, the dock's content loaded
    if (!reportAndWait("started"))
        return 1;
    bench.showPage(DockTarget::account(bench.delegate.store()->accounts().first().id));
    bench.closeDock();
    if (!reportAndWait("cards"))
        return 1;
    bench.showPage(DockTarget::Kind::settings);
    if (!reportAndWait("settings"))
        return 1;
    bench.showPage(DockTarget::Kind::projects);
    bench.closeDock();
    return reportAndWait("pages") ? 0 : 1;
}

// The accounts' readings of an hour ago in the usage cache.
bool writeUsageCache(const QList<Account> &accounts)
{
    AccountStore store;
    if (!QTest::qWaitFor([&] { return store.lastRefresh().has_value() && !store.isRefreshing(); }, 60000))
        return false;
    for (int i = 0; i < accounts.size(); ++i) {
        AccountRuntime runtime;
        runtime.status = AccountStatus::Kind::ok;
        runtime.snapshot = UsageSnapshot{UsageWindow{10.0 * i, std::nullopt}, UsageWindow{5.0 * i, std::nullopt},
                                         std::nullopt, std::nullopt, Clock::now().addSeconds(-3600)};
        store.storeRuntime(runtime, accounts[i].id);
    }
    FileWriter::waitForWrites();
    return true;
}

// The accounts, the projects and the accounts' last readings in the usage cache.
bool prepareHome(const QString &home, int accounts)
{
    const auto prepared = prepareBenchHome(home, accounts, folderCount);
    if (!prepared)
        return false;
    return writeUsageCache(*prepared);
}

// A home of its own for each measured run: the readings one run fetches
// would spare the next its launch refresh's requests.
std::unique_ptr<QTemporaryDir> freshHome(int accounts)
{
    auto home = std::make_unique<QTemporaryDir>();
    if (!home->isValid() || !prepareInChild(home->path(), {QStringLiteral("--home"), QString::number(accounts)}))
        return nullptr;
    return home;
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
        if (!pollUntil([&] { return locateIcon(x11); })) {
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
    if (!click(app.iconCentre()) || !pollUntil(dockShown)) {
        std::fprintf(stderr, "a click on the tray icon showed no dock\n");
        return false;
    }
    QThread::msleep(500); // the fade ends
    if (!click(app.iconCentre()) || !pollUntil([&] { return !dockShown(); })) {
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

struct PageMemory {
    qint64 startedKb = 0; // the dock never opened
    qint64 cardsKb = 0;   // after the cards page only, the dock closed
    qint64 settingsKb = 0; // the settings page open
    qint64 pagesKb = 0;   // after every page, the dock closed
};

// The settled RSS of a "--pages" child at each of its steps.
std::optional<PageMemory> measurePages(int accounts)
{
    const auto home = freshHome(accounts);
    if (!home)
        return std::nullopt;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pages")});
    PageMemory memory;
    for (const auto &[step, kb] : {std::pair{"started", &memory.startedKb}, std::pair{"cards", &memory.cardsKb},
                                  std::pair{"settings", &memory.settingsKb}, std::pair{"pages", &memory.pagesKb}}) {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(300000))
                return std::nullopt;
        }
        if (child.readLine().trimmed() != step)
            return std::nullopt;
        *kb = settledMemory(child.processId()).rssKb;
        child.write("\n");
    }
    if (!endedWell(child, std::chrono::seconds(30)))
        return std::nullopt;
    return memory;
}

// The "--dock-open" child's figures, in a fresh home with `accounts` accounts.
bool measureDockFrames(int accounts, DockFrames &frames)
{
    const auto home = freshHome(accounts);
    if (!home)
        return false;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dock-open")});
    if (!endedWell(child, std::chrono::seconds(60)))
        return false;
    const QList<QByteArray> values = child.readAllStandardOutput().simplified().split(' ');
    const std::vector<double *> fields = frames.fields();
    if (values.size() != qsizetype(fields.size()))
        return false;
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = values[i].toDouble();
    return true;
}

// Wake-ups per minute of the "--idle" child, in a fresh home, and of the
// bare tray program over the same time.
std::optional<std::pair<double, double>> measureWakeups()
{
    const auto home = freshHome(accountCount);
    if (!home)
        return std::nullopt;
    const auto perMinute = [](const QString &program, const QStringList &arguments) -> std::optional<double> {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        if (!endedWell(child, std::chrono::minutes(5)))
            return std::nullopt;
        bool ok = false;
        const double value = child.readAllStandardOutput().trimmed().toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    };
    const auto app = perMinute(QCoreApplication::applicationFilePath(), {QStringLiteral("--idle")});
    const auto floor = perMinute(BenchPaths::floorBinary(QStringLiteral("floor_tray")),
                                 {QStringLiteral("--wakeups"), QString::number(idleSeconds)});
    if (!app || !floor)
        return std::nullopt;
    return std::pair(*app, *floor);
}

double mib(qint64 kb)
{
    return double(kb) / 1024;
}

const char *verdict(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}

// A frame with its steps: "12.0 ms (polish 1.0, sync 9.0, painting 1.5, flush 0.5)".
std::string describe(const FrameTimes &frame)
{
    return QString::asprintf("%.1f ms (polish %.1f, sync %.1f, painting %.1f, flush %.1f)", frame.totalMs(),
                             frame.polishMs, frame.syncMs, frame.renderMs, frame.flushMs)
        .toStdString();
}

// A page switch against the floor's frame, with where its time went.
std::string describe(const PageShow &show, double floorMs)
{
    return QString::asprintf("%.1f ms = %.2f x the floor [building the page %.1f, waiting %.1f, its frame %s]",
                             show.toFrameMs, show.toFrameMs / floorMs, show.buildMs, show.waitMs(),
                             describe(show.frame).c_str())
        .toStdString();
}

// The dock's frames with 10, 50 and 200 accounts.
void printDockFrames(const DockFrames &frames, const DockFrames &someFrames, const DockFrames &manyFrames)
{
    std::printf("  dock to its first frame: first opening %.1f ms, reopening after a close %.1f ms (goal < %.0f ms, %s)\n",
                frames.firstMs, frames.reopenMs, dockFrameGoalMs,
                verdict(frames.firstMs < dockFrameGoalMs && frames.reopenMs < dockFrameGoalMs));
    std::printf("  drawing each frame (from the render loop's request to the frame shown): the dock's first "
                "opening: first frame %.1f ms, worst %s; later openings: first frame %.1f ms (median), worst %s\n",
                frames.firstOpeningFirstMs, describe(frames.firstOpeningWorst).c_str(), frames.openingFirstMs,
                describe(frames.openingWorst).c_str());
    for (const auto &[accounts, figures] : {std::pair{accountCount, &frames}, std::pair{someAccounts, &someFrames},
                                            std::pair{manyAccounts, &manyFrames}}) {
        const DockFrames &f = *figures;
        std::printf("  %d accounts (a bare window's first frame after a change, the floor: %.1f ms):\n", accounts,
                    f.floorFirstMs);
        const auto page = [&](const char *name, const PageFrames &p, double worstMs) {
            std::printf("    %s, from the cards page to its first frame: first %s, median of the next %d %s "
                        "(goal < %.0f ms, %s)\n",
                        name, describe(p.first, f.floorFirstMs).c_str(), pageShows - 1,
                        describe(p.again, f.floorFirstMs).c_str(), pageFrameGoalMs, verdict(worstMs < pageFrameGoalMs));
        };
        page(QString::asprintf("the projects page, %d pinned and %d recent folders", folderCount, folderCount)
                 .toUtf8()
                 .constData(),
             f.projects,
             std::max({f.projects.first.toFrameMs, f.projects.arrivalMs, f.projects.again.toFrameMs}));
        std::printf("      its folders' arrival (read off the main thread) to the next frame %.1f ms = %.2f x the "
                    "floor\n",
                    f.projects.arrivalMs, f.projects.arrivalMs / f.floorFirstMs);
        page("the settings page", f.settings, std::max(f.settings.first.toFrameMs, f.settings.again.toFrameMs));
        const double paintMs = std::max(f.projects.paintMs, f.settings.paintMs);
        std::printf("    painting the page once through an opacity, as a frame of its fade does: the projects page "
                    "%.1f ms, the settings page %.1f ms\n",
                    f.projects.paintMs, f.settings.paintMs);
        std::printf("    every frame while something in the dock moved (its fades, a page's fade, the bubble's "
                    "spring): worst %s = %.2f x the floor's worst (%s), %.2f x painting a page once (goal <= %.0f "
                    "ms, %s)\n",
                    describe(f.motionWorst).c_str(), f.motionWorst.totalMs() / f.floorWorst.totalMs(),
                    describe(f.floorWorst).c_str(), f.motionWorst.totalMs() / paintMs, frameGoalMs,
                    verdict(f.motionWorst.totalMs() <= frameGoalMs));
        std::printf("    every frame with the bubble at rest (a page made ahead lays itself out, hidden): worst %s\n",
                    describe(f.stillWorst).c_str());
        std::printf("    the bubble's spring after a page switch: first frame %.1f ms (median) = %.2f x the floor's "
                    "(%.1f ms), median of all its frames %.1f ms, worst %s\n",
                    f.springFirstMs, f.springFirstMs / f.floorFirstMs, f.floorFirstMs, f.springMedianMs,
                    describe(f.springWorst).c_str());
    }
}

}

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--dock-open")
        return runDockOpen(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--pages")
        return runPages(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--idle")
        return runIdle(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--home") {
        QCoreApplication app(argc, argv);
        return prepareHome(qEnvironmentVariable("HOME"), QByteArray(argv[2]).toInt()) ? 0 : 1;
    }

    QCoreApplication app(argc, argv);
    H2UsageService service;
    if (!service.start(answerDelay))
        return 2;
    qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());
    TrayDisplay display;
    if (!display.start())
        return 2;
    const X11Windows &x11 = display.windows();
    // "--frames": the dock's frames only, a quicker run while working on them.
    const bool framesOnly = argc > 1 && QByteArray(argv[1]) == "--frames";
    DockFrames frames, someFrames, manyFrames;
    if (!measureDockFrames(accountCount, frames) || !measureDockFrames(someAccounts, someFrames)
        || !measureDockFrames(manyAccounts, manyFrames)) {
        std::fprintf(stderr, "the dock's frames could not be timed\n");
        return 1;
    }
    if (framesOnly) {
        printDockFrames(frames, someFrames, manyFrames);
        return 0;
    }

    std::vector<double> appEmbed, trayEmbed, quickEmbed;
    std::vector<qint64> appRss, appPss, appStartRss, trayRss, trayPss, quickRss, quickPss;
    for (int i = 0; i < runs; ++i) {
        Run quotaring, tray, quick;
        const auto home = freshHome(accountCount);
        if (!home || !measureApp(x11, quotaring) || !measureFloor(QStringLiteral("floor_tray"), x11, tray)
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
    const auto wakeups = measureWakeups();
    if (!wakeups) {
        std::fprintf(stderr, "the wake-ups could not be counted\n");
        return 1;
    }
    const std::optional<PageMemory> pages = measurePages(accountCount);
    const std::optional<PageMemory> manyPages = measurePages(manyAccounts);
    if (!pages || !manyPages) {
        std::fprintf(stderr, "the pages' memory could not be measured\n");
        return 1;
    }

    const double embed = median(appEmbed), trayFloor = median(trayEmbed);
    std::printf("start-up, %d accounts, warm cache, HTTPS usage service, Xvfb with trayer, median of %d:\n",
                accountCount, runs);
    std::printf("  exec to embedded tray icon %.1f ms = %.2f x the tray-icon floor (%.1f ms; goal <= %.1f x, %s); "
                "Qt Quick floor %.1f ms\n",
                embed, embed / trayFloor, trayFloor, embedGoal, verdict(embed / trayFloor <= embedGoal),
                median(quickEmbed));
    const double rss = mib(median(appRss)), rssFloor = mib(median(trayRss)), quickRssFloor = mib(median(quickRss));
    std::printf("  RSS after one dock open and close %.1f MiB (goal <= %.0f MiB, %s) = %.2f x the tray-icon floor "
                "(%.1f MiB; goal <= %.1f x, %s), %.2f x the Qt Quick floor (%.1f MiB); before the dock was opened "
                "%.1f MiB\n",
                rss, dockMemoryGoalMiB, verdict(rss <= dockMemoryGoalMiB), rss / rssFloor, rssFloor, memoryGoal,
                verdict(rss / rssFloor <= memoryGoal), rss / quickRssFloor, quickRssFloor, mib(median(appStartRss)));
    const double pss = mib(median(appPss)), pssFloor = mib(median(trayPss));
    std::printf("  PSS after one dock open and close %.1f MiB = %.2f x the tray-icon floor (%.1f MiB), "
                "%.2f x the Qt Quick floor (%.1f MiB)\n",
                pss, pss / pssFloor, pssFloor, pss / mib(median(quickPss)), mib(median(quickPss)));
    printDockFrames(frames, someFrames, manyFrames);
    const auto [appWakeups, trayWakeups] = *wakeups;
    // A floor that did not wake at all counts as one wake-up in the time counted.
    const double oneWakeup = 60.0 / idleSeconds;
    std::printf("  wake-ups of the main thread with the dock closed after a use, between refreshes: %.2f a minute = "
                "%.2f x the tray-icon floor (%.2f a minute; goal <= %.0f x, %s)\n",
                appWakeups, appWakeups / std::max(trayWakeups, oneWakeup), trayWakeups, wakeupGoal,
                verdict(appWakeups <= wakeupGoal * std::max(trayWakeups, oneWakeup)));
    std::printf("memory of the pages, the application object in-process, the dock closed after the visits:\n");
    const double cards = mib(pages->cardsKb), visited = mib(pages->pagesKb);
    std::printf("  RSS after every page %.1f MiB = %.2f x after the cards page only (%.1f MiB; goal <= %.1f x, %s); "
                "before the dock was opened %.1f MiB\n",
                visited, visited / cards, cards, pagesGoal, verdict(visited / cards <= pagesGoal),
                mib(pages->startedKb));
    std::printf("  at %d accounts: %.1f MiB before the dock was opened, %.1f MiB after the cards page, "
                "%.1f MiB after every page\n",
                manyAccounts, mib(manyPages->startedKb), mib(manyPages->cardsKb), mib(manyPages->pagesKb));
    const double perAccount = (mib(manyPages->startedKb) - mib(pages->startedKb)) / (manyAccounts - accountCount);
    const double settingsPerAccount =
        (mib(manyPages->settingsKb) - mib(pages->settingsKb)) / (manyAccounts - accountCount);
    std::printf("  RSS with the settings page open: %.1f MiB at %d accounts, %.1f MiB at %d = %.2f x after the cards "
                "page only; %.3f MiB per account (goal <= %.2f MiB, %s)\n",
                mib(pages->settingsKb), accountCount, mib(manyPages->settingsKb), manyAccounts,
                mib(manyPages->settingsKb) / mib(manyPages->cardsKb), settingsPerAccount, perAccountGoalMiB,
                verdict(settingsPerAccount <= perAccountGoalMiB));
    std::printf("  memory per account, %d to %d accounts, the dock never opened: %.3f MiB (goal <= %.2f MiB, %s)\n",
                accountCount, manyAccounts, perAccount, perAccountGoalMiB, verdict(perAccount <= perAccountGoalMiB));
    return 0;
}
