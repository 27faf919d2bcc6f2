// Start-up of the application with 10 accounts and a warm usage cache: the
// time from process start to the first status item image (goal: under 300 ms)
// and the resident memory once the dock exists and is hidden (goal: under
// 60 MB), next to a bare Qt Quick window as the floor.
//
// The figures come from child processes of this program: "--app" starts the
// delegate exactly as the application does, "--bare" only shows that a hidden
// Qt Quick window exists. Each child writes one line when it is ready and one
// with its resident memory once the event loop has settled.
#include "accountstore.h"
#include "appdelegate.h"
#include "clock.h"
#include "filewriter.h"
#include "settings.h"
#include "storedjson.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int accountCount = 10;
constexpr int runs = 5;
constexpr int settleMs = 500;

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Reports readiness now and the memory once the event loop has run a while.
int reportAndSettle(QApplication &app)
{
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(settleMs, &app, [&app] {
        std::printf("%lld\n", residentKilobytes());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

int runApp(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quotaring"));
    QApplication::setApplicationName(QStringLiteral("Quotaring"));
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    return reportAndSettle(app);
}

int runBare(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nItem {}", QUrl());
    view.setContent(QUrl(), &component, component.create());
    return reportAndSettle(app);
}

// Ten accounts in the defaults and their last readings in the usage cache.
bool prepareHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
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

struct Run {
    double readyMs = 0;
    qint64 residentKb = 0;
};

bool runChild(const QString &mode, Run &run)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForStarted())
        return false;
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(10000))
            return false;
    }
    run.readyMs = double(clock.nsecsElapsed()) / 1e6;
    child.readLine();
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(10000))
            return false;
    }
    run.residentKb = child.readLine().trimmed().toLongLong();
    return child.waitForFinished(10000) && child.exitCode() == 0;
}

template<typename T>
T median(std::vector<T> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--app")
        return runApp(argc, argv);
    if (mode == "--bare")
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !prepareHome(home))
        return 1;

    std::vector<double> appMs, bareMs;
    std::vector<qint64> appKb, bareKb;
    for (int i = 0; i < runs; ++i) {
        Run quotaring, bare;
        if (!runChild(QStringLiteral("--app"), quotaring) || !runChild(QStringLiteral("--bare"), bare))
            return 1;
        appMs.push_back(quotaring.readyMs);
        appKb.push_back(quotaring.residentKb);
        bareMs.push_back(bare.readyMs);
        bareKb.push_back(bare.residentKb);
    }
    const double startMs = median(appMs);
    const double floorMs = median(bareMs);
    const double residentMb = double(median(appKb)) / 1024;
    const double floorMb = double(median(bareKb)) / 1024;
    std::printf("start-up, %d accounts, warm cache: first tray image after %.1f ms (goal < 300 ms); "
                "bare Qt Quick window %.1f ms; ratio %.2f\n",
                accountCount, startMs, floorMs, startMs / floorMs);
    std::printf("resident memory, dock created and hidden: %.1f MB (goal < 60 MB); "
                "bare Qt Quick window %.1f MB; ratio %.2f\n",
                residentMb, floorMb, residentMb / floorMb);
    return 0;
}
