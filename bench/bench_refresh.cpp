// Refreshes as a user's running app makes them: the real application object
// (tray icons, the dock and its pages) on an X server (Xvfb) with a tray host
// (trayer), 50 and then 200 accounts, against a usage service that answers
// every request after 200 ms over HTTPS with HTTP/2 (all requests share one
// connection). For each state of the dock, the main thread's CPU time per
// refresh per account and the worst lateness of its event loop meanwhile.
// The floor is the same requests made by a bare HTTP session (the app's
// libcurl session alone) in the same process, in rounds interleaved with the
// app's. Figures: 200 ÷ 50 of the CPU per account (linear work), the CPU per
// account as a ratio to the floor's, and the worst lag at 200 accounts.
//
// "--app N" is the child that runs the application with N accounts, "--home N"
// the one that makes its home.

#include "accountstore.h"
#include "benchapp.h"
#include "benchhome.h"
#include "childwait.h"
#include "docktarget.h"
#include "h2usageservice.h"
#include "httpsession.h"
#include "lagmeter.h"
#include "traydisplay.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int fewAccounts = 50;
constexpr int manyAccounts = 200;
constexpr int folderCount = 100; // pinned projects, and as many recent folders
constexpr int rounds = 5;
constexpr std::chrono::milliseconds answerDelay{200};
constexpr double linearGoal = 1.1;  // CPU per account at 200 ÷ at 50
constexpr double floorGoal = 2;     // CPU per account ÷ the bare session's
constexpr double lagGoalMs = 10;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The main thread's CPU time and worst lag over some work and the turns of
// the event loop right after it, where views follow the store.
struct Figures {
    double cpuMs = 0;
    double lagMs = 0;
};

// Runs the event loop as the app's own does. QTest::qWait would sleep 10 ms
// between its turns, which the lag meter would count as lag.
void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

template<typename Work>
Figures measure(Work work, bool withLag)
{
    LagMeter lag;
    if (withLag)
        lag.start();
    const double cpuBefore = threadCpuMs();
    work();
    runEventLoop(std::chrono::milliseconds(100));
    return {threadCpuMs() - cpuBefore, withLag ? lag.stop() : 0};
}

// The floor: as many requests from the bare session, all at once.
void bareRequests(const QUrl &url, int count)
{
    std::vector<QCoro::Task<HttpAnswer>> requests;
    for (int i = 0; i < count; ++i)
        requests.push_back(HttpSession::get(url, {{"Authorization", "Bearer token"}},
                                            {std::chrono::seconds(30), std::chrono::seconds(60), 65536, 1 << 20}));
    for (auto &request : requests)
        QCoro::waitFor(request);
}

// One state of the dock; `enter` brings the app there from the one before.
struct Condition {
    const char *name;
    std::function<void(BenchApp &)> enter;
};

QList<Condition> conditions()
{
    return {
        {"dock closed", [](BenchApp &) {}},
        {"cards page",
         [](BenchApp &b) { b.showPage(DockTarget::account(b.delegate.store()->accounts().first().id)); }},
        {"settings page", [](BenchApp &b) { b.showPage(DockTarget::Kind::settings); }},
        {"projects page", [](BenchApp &b) { b.showPage(DockTarget::Kind::projects); }},
        {"dock closed after the pages", [](BenchApp &b) { b.closeDock(); }},
    };
}

// Prints "<condition>\t<app cpu ms>\t<app lag ms>\t<floor cpu ms>\t<floor lag ms>" per condition.
int runApp(int argc, char *argv[], int accountCount)
{
    BenchApp bench(argc, argv);
    AccountStore &store = *bench.delegate.store();
    // The launch refresh also learns every profile's e-mail, so each measured
    // refresh makes one usage request per account, as every later one does.
    if (!bench.launched())
        return 1;
    QTest::qWait(500);
    const QUrl usageUrl = QUrl(qEnvironmentVariable("QUOTARING_API_BASE_URL") + QStringLiteral("/api/oauth/usage"));

    for (const Condition &condition : conditions()) {
        condition.enter(bench);
        std::vector<double> appCpu, appLag, floorCpu, floorLag;
        for (int round = 0; round < 2 * rounds; ++round) {
            const bool withLag = round % 2;
            const Figures floor = measure([&] { bareRequests(usageUrl, accountCount); }, withLag);
            const Figures refresh = measure([&] { QCoro::waitFor(store.refresh(true)); }, withLag);
            (withLag ? floorLag : floorCpu).push_back(withLag ? floor.lagMs : floor.cpuMs);
            (withLag ? appLag : appCpu).push_back(withLag ? refresh.lagMs : refresh.cpuMs);
        }
        int ok = 0;
        for (const Account &account : store.accounts())
            ok += store.runtime(account.id).status == AccountStatus::Kind::ok;
        if (ok != accountCount) {
            std::fprintf(stderr, "only %d of %d accounts were refreshed\n", ok, accountCount);
            return 1;
        }
        std::printf("%s\t%.3f\t%.3f\t%.3f\t%.3f\n", condition.name, median(appCpu), worst(appLag), median(floorCpu),
                    worst(floorLag));
        std::fflush(stdout);
    }
    return 0;
}

struct ConditionFigures {
    double appCpuMs = 0, appLagMs = 0, floorCpuMs = 0, floorLagMs = 0;
};

// The conditions' figures of one child, in order; empty when it failed.
std::vector<std::pair<QString, ConditionFigures>> runChild(int accountCount)
{
    QTemporaryDir home;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child inherits the home.
    if (!home.isValid() || !prepareInChild(home.path(), {QStringLiteral("--home"), QString::number(accountCount)}))
        return {};
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--app"), QString::number(accountCount)});
    if (!endedWell(child, std::chrono::minutes(10)))
        return {};
    std::vector<std::pair<QString, ConditionFigures>> results;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 5)
            continue;
        results.push_back({QString::fromUtf8(fields[0]),
                           {fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()}});
    }
    return results;
}

const char *verdict(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}
}

int main(int argc, char *argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--app")
        return runApp(argc, argv, QByteArray(argv[2]).toInt());
    if (argc > 2 && QByteArray(argv[1]) == "--home")
        return prepareBenchHome(qEnvironmentVariable("HOME"), QByteArray(argv[2]).toInt(), folderCount) ? 0 : 1;

    QCoreApplication app(argc, argv);
    H2UsageService service;
    if (!service.start(answerDelay))
        return 2;
    qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());

    TrayDisplay display;
    if (!display.start())
        return 2;

    const auto few = runChild(fewAccounts);
    const auto many = runChild(manyAccounts);
    if (few.empty() || few.size() != many.size()) {
        std::printf("FAIL: a run of the application did not end well\n");
        return 1;
    }

    std::printf("refresh with tray icons and the dock, HTTP/2, answers after %lld ms, median CPU and worst lag "
                "of %d rounds each, main thread:\n",
                static_cast<long long>(answerDelay.count()), rounds);
    for (size_t i = 0; i < few.size(); ++i) {
        const ConditionFigures &a = few[i].second, &b = many[i].second;
        const double perAccountFew = a.appCpuMs / fewAccounts, perAccountMany = b.appCpuMs / manyAccounts;
        const double floorPerAccount = b.floorCpuMs / manyAccounts;
        const double linear = perAccountMany / perAccountFew, overFloor = perAccountMany / floorPerAccount;
        std::printf("  %s:\n", qPrintable(few[i].first));
        std::printf("    CPU per refresh per account %.3f ms at %d, %.3f ms at %d: 200/50 = %.2f "
                    "(goal <= %.1f, %s)\n",
                    perAccountFew, fewAccounts, perAccountMany, manyAccounts, linear, linearGoal,
                    verdict(linear <= linearGoal));
        std::printf("    at %d: %.2f x the bare session's %.3f ms per account (goal <= %.0f x, %s)\n", manyAccounts,
                    overFloor, floorPerAccount, floorGoal, verdict(overFloor <= floorGoal));
        std::printf("    worst lag at %d: %.1f ms (goal <= %.0f ms, %s); floor %.1f ms; at %d: %.1f ms\n", manyAccounts,
                    b.appLagMs, lagGoalMs, verdict(b.appLagMs <= lagGoalMs), b.floorLagMs, fewAccounts, a.appLagMs);
    }
    return 0;
}
