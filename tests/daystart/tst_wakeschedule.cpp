#include "clock.h"
#include "daystart.h"
#include "daystartkeys.h"
#include "fakestore.h"
#include "testhome.h"
#include "toolpaths.h"
#include "wakeunits.h"
#include "wakesystem.h"
#include "testpaths.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include <qcoro/qcorotask.h>

namespace {

const QString fixtures = TestPaths::fixturesDir() + "/daystart/";

QString unitFolder()
{
    return testHome().home() + QStringLiteral("/units");
}

QString toolsLog()
{
    return testHome().home() + QStringLiteral("/tools.log");
}

// What the fake tools were asked, one "tool|arg|arg" line per start.
QStringList toolCalls()
{
    return QString::fromUtf8(readFile(toolsLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The calls of one tool, without the tool's name.
QStringList callsOf(const QString &tool)
{
    QStringList calls;
    for (const QString &line : toolCalls()) {
        if (line.startsWith(tool + QLatin1Char('|')))
            calls.append(line.mid(tool.size() + 1));
    }
    return calls;
}

QString unitFile(const QString &unit)
{
    return unitFolder() + QLatin1Char('/') + unit;
}

QString timerFile()
{
    return unitFile(WakeSpec::timerUnit);
}

// A started wake timer that Quotaring did not leave (or left for another time).
void placeTimer(const QString &description)
{
    writeFile(timerFile(), ("[Unit]\nDescription=" + description + "\n\n[Timer]\nOnCalendar=*-*-* 05:00:00\n").toUtf8());
    writeFile(unitFolder() + QStringLiteral("/.active-") + WakeSpec::timerUnit, {});
}

std::optional<QString> storedWakeSpec()
{
    return Settings().stringValue(DayStartKeys::wakeSpec);
}

}

// The repeating wake: its schedule text, its unit files and commands, and
// DayStart::setWake against fake pkexec and systemctl scripts.
class TestWakeSchedule : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayStart> makeDayStart(FakeStore &store, qint64 minutes = 420, bool weekdaysOnly = true)
    {
        auto dayStart = std::make_unique<DayStart>(store.seam());
        dayStart->setMinutes(minutes);
        dayStart->setWeekdaysOnly(weekdaysOnly);
        return dayStart;
    }

private slots:
    void initTestCase()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    }

    void init()
    {
        testHome().reset();
        QDir().mkpath(unitFolder());
        WakeSpec::setUnitFolderOverride(unitFolder());
        ToolPaths::setOverride(Tool::pkexec, fixtures + QStringLiteral("pkexec"));
        ToolPaths::setOverride(Tool::systemctl, fixtures + QStringLiteral("systemctl"));
        qputenv("FAKE_TOOLS_LOG", toolsLog().toUtf8());
        qputenv("FAKE_UNIT_FOLDER", unitFolder().toUtf8());
        qunsetenv("FAKE_PKEXEC_EXIT");
        qunsetenv("FAKE_SYSTEMCTL_FAIL");
    }

    void cleanupTestCase()
    {
        ToolPaths::clearOverrides();
        WakeSpec::setUnitFolderOverride(std::nullopt);
    }

    void scheduleText_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("weekdaysOnly");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("valid");
        QTest::newRow("07:00 weekdays") << qint64(420) << true << "MTWRF 06:58:00" << true;
        QTest::newRow("07:00 every day") << qint64(420) << false << "MTWRFSU 06:58:00" << true;
        QTest::newRow("00:01 stays on the day") << qint64(1) << false << "MTWRFSU 00:00:00" << true;
        QTest::newRow("00:00 stays on the day") << qint64(0) << true << "MTWRF 00:00:00" << true;
        QTest::newRow("00:03") << qint64(3) << true << "MTWRF 00:01:00" << true;
        QTest::newRow("23:59") << qint64(1439) << true << "MTWRF 23:57:00" << true;
        // No upper clamp; such a time never reaches a command.
        QTest::newRow("past midnight") << qint64(1500) << true << "MTWRF 24:58:00" << false;
        QTest::newRow("far past") << qint64(100000) << false << "MTWRFSU 1666:38:00" << false;
    }

    void scheduleText()
    {
        QFETCH(qint64, minutes);
        QFETCH(bool, weekdaysOnly);
        QFETCH(QString, spec);
        QFETCH(bool, valid);
        QCOMPARE(WakeSpec::text(minutes, weekdaysOnly), spec);
        QCOMPARE(WakeSpec::isValid(spec), valid);
        FakeStore store;
        QCOMPARE(makeDayStart(store, minutes, weekdaysOnly)->wakeSpecText(), spec);
    }

    void onlyKnownSpecificationsAreValid_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::newRow("other letters") << "MTW 06:58:00";
        QTest::newRow("lower case") << "mtwrf 06:58:00";
        QTest::newRow("seconds") << "MTWRF 06:58:30";
        QTest::newRow("minute 60") << "MTWRF 06:60:00";
        QTest::newRow("one-digit hour") << "MTWRF 6:58:00";
        QTest::newRow("shell text") << "MTWRF 06:58:00; reboot";
        QTest::newRow("line break") << "MTWRF 06:58:00\nExecStart=/bin/sh";
        QTest::newRow("empty") << "";
    }

    void onlyKnownSpecificationsAreValid()
    {
        QFETCH(QString, spec);
        QVERIFY(!WakeSpec::isValid(spec));
    }

    void listingReadsTheLoadedTimer_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("listed"); // empty: nothing listed
        QTest::newRow("started") << QByteArray("Id=quotaring-wake.timer\nDescription=MTWRF 06:58:00\n"
                                               "LoadState=loaded\nActiveState=active\n")
                                 << "MTWRF 06:58:00";
        QTest::newRow("spaces and tabs trimmed")
            << QByteArray("LoadState=loaded\nActiveState=active\nDescription= \tMTWRF 06:58:00\t \n")
            << "MTWRF 06:58:00";
        // Disabled with --now, as the refusal tells the user to do.
        QTest::newRow("stopped") << QByteArray("Description=MTWRF 06:58:00\nLoadState=loaded\nActiveState=inactive\n")
                                 << "";
        QTest::newRow("not found") << QByteArray("Description=quotaring-wake.timer\nLoadState=not-found\n"
                                                 "ActiveState=inactive\n")
                                   << "";
        QTest::newRow("empty description") << QByteArray("Description=\nLoadState=loaded\nActiveState=active\n") << "";
        QTest::newRow("no output") << QByteArray() << "";
        QTest::newRow("not UTF-8") << QByteArray("Description=\xff\xfe\nLoadState=loaded\nActiveState=active\n")
                                   << "";
    }

    void listingReadsTheLoadedTimer()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, listed);
        QCOMPARE(listedSchedule(output).value_or(QString()), listed);
    }

    void listingWithoutSystemctlIsEmpty()
    {
        ToolPaths::setOverride(Tool::systemctl, testHome().home() + QStringLiteral("/no/systemctl"));
        QVERIFY(!existingRepeatingSchedule());
    }

    // Install, reinstall with the listing of the stored wake, then removal,
    // against the fake tools: the exact units written and the commands run.
    void installReinstallAndRemove()
    {
        FakeStore store;
        auto dayStart = makeDayStart(store);
        QSignalSpy wakeSpecChanges(dayStart.get(), &DayStart::wakeSpecChanged);

        QCoro::waitFor(dayStart->setWake(true));
        QVERIFY(!dayStart->wakeError());
        QCOMPARE(dayStart->wakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
        QCOMPARE(storedWakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
        QCOMPARE(wakeSpecChanges.size(), 1);
        QCOMPARE(QString::fromUtf8(readFile(timerFile())),
                 QStringLiteral("[Unit]\nDescription=MTWRF 06:58:00\n\n[Timer]\nOnCalendar=Mon..Fri *-*-* 06:58:00\n"
                                "WakeSystem=true\nAccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n"));
        QCOMPARE(QString::fromUtf8(readFile(unitFile(WakeSpec::serviceUnit))),
                 QStringLiteral("[Service]\nType=oneshot\nExecStart=/bin/true\n"));
        QCOMPARE(QDir(unitFolder()).entryList(QDir::Files),
                 (QStringList{"quotaring-wake.service", "quotaring-wake.timer"}));
        const QStringList pkexec = callsOf("pkexec");
        QCOMPARE(pkexec.size(), 1);
        QVERIFY(pkexec.first().startsWith("/bin/sh|-c|"));
        QCOMPARE(callsOf("systemctl"),
                 (QStringList{"show|quotaring-wake.timer", "is-enabled|--quiet|quotaring-wake.timer", "daemon-reload",
                              "enable|--now|quotaring-wake.timer"}));
        QCOMPARE(existingRepeatingSchedule().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));

        // The timer now lists the stored wake: installing again (every day now) is allowed.
        writeFile(toolsLog(), {});
        dayStart->setWeekdaysOnly(false);
        QCoro::waitFor(dayStart->setWake(true));
        QVERIFY(!dayStart->wakeError());
        QCOMPARE(storedWakeSpec().value_or(QString()), QStringLiteral("MTWRFSU 06:58:00"));
        QVERIFY(QString::fromUtf8(readFile(timerFile())).contains("\nOnCalendar=*-*-* 06:58:00\n"));
        QCOMPARE(callsOf("systemctl"),
                 (QStringList{"show|quotaring-wake.timer", "is-enabled|--quiet|quotaring-wake.timer", "daemon-reload",
                              "enable|--now|quotaring-wake.timer"}));

        // Removing lists nothing and leaves no unit behind.
        writeFile(toolsLog(), {});
        QCoro::waitFor(dayStart->setWake(false));
        QVERIFY(!dayStart->wakeError());
        QVERIFY(!dayStart->wakeSpec());
        QVERIFY(!Settings().contains(DayStartKeys::wakeSpec));
        QCOMPARE(QDir(unitFolder()).entryList(QDir::Files), QStringList());
        QCOMPARE(callsOf("pkexec").size(), 1);
        QCOMPARE(callsOf("systemctl"), (QStringList{"is-enabled|--quiet|quotaring-wake.timer",
                                                   "disable|--now|quotaring-wake.timer", "daemon-reload"}));

        // With nothing installed, removing still succeeds.
        QCoro::waitFor(dayStart->setWake(false));
        QVERIFY(!dayStart->wakeError());
    }

    void anotherListedTimerIsRefused_data()
    {
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::newRow("nothing stored") << QString();
        QTest::newRow("another time stored") << QStringLiteral("MTWRF 07:28:00");
    }

    void anotherListedTimerIsRefused()
    {
        QFETCH(QString, stored);
        if (!stored.isEmpty())
            Settings().setString(DayStartKeys::wakeSpec, stored);
        placeTimer(QStringLiteral("MTWRFSU 05:00:00"));
        const QByteArray before = readFile(timerFile());
        FakeStore store;
        auto dayStart = makeDayStart(store);

        QCoro::waitFor(dayStart->setWake(true));

        QCOMPARE(dayStart->wakeError().value_or(QString()),
                 QStringLiteral("Your computer already has a repeating schedule (MTWRFSU 05:00:00). Remove it in a terminal "
                                "with \u201Csudo systemctl disable --now quotaring-wake.timer\u201D, then try again."));
        QCOMPARE(callsOf("pkexec"), QStringList());
        QCOMPARE(callsOf("systemctl"), QStringList{"show|quotaring-wake.timer"});
        QCOMPARE(readFile(timerFile()), before);
        QCOMPARE(storedWakeSpec().value_or(QString()), stored);
        QCOMPARE(dayStart->wakeSpec().value_or(QString()), stored);

        // Once the user stops that timer as the message says, installing goes ahead.
        QCOMPARE(QProcess::execute(fixtures + QStringLiteral("systemctl"),
                                   {"disable", "--now", WakeSpec::timerUnit}),
                 0);
        QCoro::waitFor(dayStart->setWake(true));
        QVERIFY(!dayStart->wakeError());
        QCOMPARE(storedWakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
    }

    // A dismissed prompt, a refused one, no pkexec at all, or a step of the
    // command that fails after units were replaced: the message says why, the
    // units that were there are back as they were, nothing stored changes,
    // and the next change goes ahead.
    void failedChangeKeepsEverything_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        const QString cancelled = QStringLiteral("Not changed: the password prompt was cancelled.");
        for (const bool on : {true, false}) {
            const char *change = on ? "install" : "remove";
            QTest::addRow("%s, prompt dismissed", change) << on << "126" << cancelled;
            QTest::addRow("%s, not authorised", change) << on << "127" << cancelled;
            QTest::addRow("%s, no pkexec", change)
                << on << "missing" << QStringLiteral("Not changed: pkexec (polkit) is not installed.");
            QTest::addRow("%s, reload fails", change) << on << "daemon-reload" << cancelled;
            QTest::addRow("%s, every systemctl change fails", change) << on << "all" << cancelled;
        }
        QTest::newRow("install, enabling fails") << true << "enable" << cancelled;
        QTest::newRow("remove, disabling fails") << false << "disable" << cancelled;
    }

    void failedChangeKeepsEverything()
    {
        QFETCH(bool, on);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        FakeStore store;
        auto installer = makeDayStart(store);
        QCoro::waitFor(installer->setWake(true));
        QVERIFY(installer->wakeSpec());
        installer.reset();
        const QByteArray timer = readFile(timerFile());
        const QByteArray service = readFile(unitFile(WakeSpec::serviceUnit));
        writeFile(toolsLog(), {});

        auto dayStart = makeDayStart(store, 450);
        if (failure == "missing")
            ToolPaths::setOverride(Tool::pkexec, testHome().home() + QStringLiteral("/no/pkexec"));
        else if (failure.front().isDigit())
            qputenv("FAKE_PKEXEC_EXIT", failure.toUtf8());
        else
            qputenv("FAKE_SYSTEMCTL_FAIL", failure.toUtf8());
        QSignalSpy wakeSpecChanges(dayStart.get(), &DayStart::wakeSpecChanged);

        QCoro::waitFor(dayStart->setWake(on));

        QCOMPARE(dayStart->wakeError().value_or(QString()), message);
        QCOMPARE(dayStart->wakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
        QCOMPARE(storedWakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
        QCOMPARE(wakeSpecChanges.size(), 0);
        QCOMPARE(readFile(timerFile()), timer);
        QCOMPARE(readFile(unitFile(WakeSpec::serviceUnit)), service);
        QCOMPARE(QDir(unitFolder()).entryList(QDir::Files),
                 (QStringList{"quotaring-wake.service", "quotaring-wake.timer"}));
        QCOMPARE(existingRepeatingSchedule().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));

        // The next change starts without the old message and goes ahead.
        qunsetenv("FAKE_PKEXEC_EXIT");
        qunsetenv("FAKE_SYSTEMCTL_FAIL");
        ToolPaths::setOverride(Tool::pkexec, fixtures + QStringLiteral("pkexec"));
        QCoro::waitFor(dayStart->setWake(on));
        QVERIFY(!dayStart->wakeError());
        QCOMPARE(storedWakeSpec().value_or(QString()), on ? QStringLiteral("MTWRF 07:28:00") : QString());
        QCOMPARE(QDir(unitFolder()).entryList(QDir::Files).size(), on ? 2 : 0);
    }

    // A first install that fails leaves no unit and no started timer behind.
    void failedFirstInstallLeavesNothing()
    {
        qputenv("FAKE_SYSTEMCTL_FAIL", "enable");
        FakeStore store;
        auto dayStart = makeDayStart(store);
        QCoro::waitFor(dayStart->setWake(true));
        QVERIFY(dayStart->wakeError());
        QVERIFY(!storedWakeSpec());
        QCOMPARE(QDir(unitFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!existingRepeatingSchedule());
    }

    void timeOutOfRangeRunsNothing()
    {
        FakeStore store;
        auto dayStart = makeDayStart(store, 1500);
        QCoro::waitFor(dayStart->setWake(true));
        QCOMPARE(dayStart->wakeError().value_or(QString()),
                 QStringLiteral("Not changed: the password prompt was cancelled."));
        QCOMPARE(callsOf("pkexec"), QStringList());
        QVERIFY(!storedWakeSpec());
    }

    void wakeTimeIsTodayTwoMinutesEarlier_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("wake"); // local, "none" for no time
        QTest::newRow("07:00") << qint64(420) << "2026-03-29 06:58";
        QTest::newRow("00:01 stays today") << qint64(1) << "2026-03-29 00:00";
        // Berlin skips 02:00-03:00 that day: the wake moves to the first moment after.
        QTest::newRow("skipped by the clock change") << qint64(152) << "2026-03-29 03:00";
        QTest::newRow("no such time") << qint64(1500) << "none";
    }

    void wakeTimeIsTodayTwoMinutesEarlier()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, wake);
        const QTimeZone berlin("Europe/Berlin");
        Clock::setNow([&] { return Date::fromDateTime(QDateTime(QDate(2026, 3, 29), QTime(12, 0), berlin)); });
        FakeStore store;
        auto dayStart = makeDayStart(store, minutes);
        dayStart->setCalendar(GreetingCalendar{berlin, {Qt::Monday}});
        const std::optional<Date> time = dayStart->wakeTime();
        Clock::reset();
        QCOMPARE(time ? time->toDateTime().toTimeZone(berlin).toString("yyyy-MM-dd HH:mm") : QStringLiteral("none"),
                 wake);
    }
};

QUOTARING_TEST_MAIN(TestWakeSchedule)
#include "tst_wakeschedule.moc"
