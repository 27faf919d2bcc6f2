/*
 * Checks that settings survive restarts, unreadable files and writes that fail. Most tests change
 * the real file through Settings or plant bytes in it, then read it back through another Settings
 * object. Failing writes are provoked in a child process with a file-size limit: runLimitedChild()
 * passes it a role, storeLargeValue() acts on that role, and the child's standard output brings
 * the outcome back to the parent, which also inspects the file left behind. Tests that need a
 * known name for a file set aside fix the clock first and reset it afterwards.
 */
#include "clock.h"
#include "limitedchild.h"
#include "ownfiles.h"
#include "paths.h"
#include "savestatus.h"
#include "settings.h"
#include "testhome.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

// In the size-limited child: a change too large for the limit, what is said
// about it, then once the limit is lifted a small change (or, `alone`, no
// change: the write tried again by itself), and what is said then.
int retryAfterAFailedWrite(bool fileExisted, bool alone)
{
    // Short, so that the retry without a further change comes well within the wait below.
    SaveStatus::shared().setRetryInterval(std::chrono::milliseconds(20));
    if (fileExisted)
        Settings().setString(QStringLiteral("accountName"), QStringLiteral("Work"));
    // 6000 bytes can't fit under the 4096-byte limit the parent sets, so this write has to fail
    // while the value stays in memory.
    Settings().setData(QStringLiteral("large"), QByteArray(6000, 'x'));
    // The bar separates the two reports. After a successful retry the second one is empty, so the
    // whole output ends with the bar.
    std::fputs(qPrintable(SaveStatus::shared().problem() + QLatin1Char('|')), stdout);
    liftFileSizeLimit();
    // qWaitFor() keeps the event loop running, which a timed retry needs. Its result can be
    // ignored, since a problem that remains is printed below and fails the parent's comparison.
    if (alone)
        (void)QTest::qWaitFor([] { return SaveStatus::shared().problem().isEmpty(); }, 20000);
    else
        Settings().setString(QStringLiteral("menuStyle"), QStringLiteral("text"));
    std::fputs(qPrintable(SaveStatus::shared().problem()), stdout);
    return 0;
}

// In the size-limited child: stores a value of as many bytes as the role says,
// and prints whether the settings reached the disk.
int storeLargeValue(const QString &role)
{
    // Storing a value first makes the file exist, so the parent can check the place itself and not
    // only the printed path.
    if (role == QLatin1String("where")) {
        Settings().setBool(QStringLiteral("seeded.v1"), true);
        std::fputs(qPrintable(Settings().fileName()), stdout);
        return 0;
    }
    // Has to come before the conversion to a number below, where a role such as "retry new alone"
    // would turn into 0.
    if (role.startsWith(QLatin1String("retry ")))
        return retryAfterAFailedWrite(role.contains(QLatin1String("existing")), role.contains(QLatin1String("alone")));
    Settings settings;
    settings.setData(QStringLiteral("large"), QByteArray(role.toInt(), 'x'));
    // sync() tells whether the values reached the disk, which the setter above doesn't report
    // here.
    std::fputs(settings.sync() ? "saved" : "failed", stdout);
    return 0;
}

// What `action` writes to standard error.
QByteArray standardErrorOf(const std::function<void()> &action)
{
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("no temporary file");
    // Text already buffered belongs to the time before the action, so it goes out before the
    // descriptor is switched.
    std::fflush(stderr);
    // The descriptor itself is redirected, not just a stream object, so output is caught by
    // whichever route it reaches standard error. The duplicate is kept to switch back afterwards.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    action();
    // Pushes the action's buffered text into the capture file; after the switch back it would go
    // to the real standard error.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // Read by name while the object is still alive, because QTemporaryFile deletes its file when
    // destroyed.
    return readFile(capture.fileName());
}

QStringList settingsFolder()
{
    // Hidden files are included so that a leftover temporary file shows up in the comparison too.
    return QDir(QFileInfo(Settings().fileName()).path()).entryList(QDir::Files | QDir::Hidden);
}

}

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testHome().reset();
        // Copies set aside by earlier tests too.
        QDir(QFileInfo(Settings().fileName()).path()).removeRecursively();
    }

    void valuesKeepTheirKindAcrossARestart()
    {
        {
            Settings s;
            s.setBool("b", true);
            s.setInt("i", 420);
            s.setDouble("d", 1.5);
            // Text that looks like a boolean, to show that the kind is stored and not guessed from
            // the characters.
            s.setString("s", "true");
            s.setData("data", QByteArray());
            s.setStringList("list", {"one"});
            s.setStringList("empty", {});
            s.sync();
        }
        // Read back from the bytes on disk, as on the next launch.
        const QByteArray onDisk = readFile(Settings().fileName());
        // The bytes are saved before the reset and planted again after it, so the values below
        // have to come from the file.
        testHome().reset();
        writeFile(Settings().fileName(), onDisk);
        Settings s;
        QCOMPARE(s.boolValue("b"), true);
        QCOMPARE(s.intValue("i"), 420);
        QCOMPARE(s.doubleValue("d"), 1.5);
        // A whole number can also be read as a double. The other direction is stricter: 4.5 read
        // as an integer counts as absent, as a later test shows.
        QCOMPARE(s.doubleValue("i"), 420.0);
        QCOMPARE(s.stringValue("s"), QStringLiteral("true"));
        // Empty data is still a value; a lost key would give no value and fail here, and the same
        // goes for the empty list below.
        QCOMPARE(s.dataValue("data"), QByteArray());
        QCOMPARE(s.stringListValue("list"), QStringList{"one"});
        QCOMPARE(s.stringListValue("empty"), QStringList{});
    }

    void wrongKindReadsAsAbsent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::newRow("string as bool") << R"({"k":"true"})" << "bool";
        QTest::newRow("number as bool") << R"({"k":1})" << "bool";
        QTest::newRow("string as int") << R"({"k":"420"})" << "int";
        QTest::newRow("fraction as int") << R"({"k":4.5})" << "int";
        QTest::newRow("bool as string") << R"({"k":true})" << "string";
        QTest::newRow("string as data") << R"({"k":"abc"})" << "data";
        // One element of another kind makes the whole list unreadable, instead of leaving a list
        // with just "a".
        QTest::newRow("mixed list") << R"({"k":["a",1]})" << "list";
        QTest::newRow("string as list") << R"({"k":"a"})" << "list";
    }

    void wrongKindReadsAsAbsent()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        writeFile(Settings().fileName(), file.toUtf8());
        const Settings s;
        if (key == "bool")
            QVERIFY(!s.boolValue("k"));
        else if (key == "int")
            QVERIFY(!s.intValue("k"));
        else if (key == "string")
            QVERIFY(!s.stringValue("k"));
        else if (key == "data")
            QVERIFY(!s.dataValue("k"));
        else
            QVERIFY(!s.stringListValue("k"));
        // The key is there, only its kind is wrong; contains() must not be confused by that.
        QVERIFY(s.contains("k"));
    }

    void anUnreadableFileIsKeptAsideBeforeAnyWrite_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("madeBefore"); // settings made before the file broke, as long-lived ones are
        // JSON allows no comma before a closing brace, so this fails to parse although its values
        // look sound.
        const QByteArray comma = R"({"menuStyle": "rings", "seeded.v1": true,})";
        QTest::newRow("trailing comma") << comma << false;
        QTest::newRow("not an object") << QByteArray(R"(["menuStyle"])") << false;
        QTest::newRow("broken while in use") << comma << true;
    }

    void anUnreadableFileIsKeptAsideBeforeAnyWrite()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, madeBefore);
        const Date now = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 15)));
        // With the time fixed at 07:15:00 on 5 March 2026, the suffix of the set-aside copy is
        // known: 2026-03-05-071500.
        Clock::setNow([now] { return now; });
        std::optional<Settings> early;
        // Created before the file is broken, so this object has to notice the damage later, not
        // while being made.
        if (madeBefore)
            early.emplace();
        const QString file = Settings().fileName();
        writeFile(file, contents);
        const QString aside = file + ".unreadable-2026-03-05-071500";

        const QByteArray said = standardErrorOf([&] {
            // In the other rows Settings is created inside the capture, so that a message printed
            // at creation is caught as well.
            Settings &s = early ? *early : early.emplace();
            s.setString("menuStyle", "text");
            // A failure here leaves only the lambda: it is recorded, but the checks after the
            // capture still run.
            QVERIFY(s.sync());
        });
        QCOMPARE(readFile(aside), contents);
        // Nothing is salvaged from the broken text: seeded.v1 was in it, but only the new value is
        // in the settings now.
        QCOMPARE(Settings().keys(), QStringList{"menuStyle"});
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("text"));
        QVERIFY2(said.contains(aside.toLocal8Bit()), said.constData());
        // One line in all, so the damage is reported once and not again at the write.
        QCOMPARE(said.count('\n'), 1);

        // Another unreadable file in the same second gets a name of its own,
        // and the settings the app now holds are written anew.
        writeFile(file, contents);
        // Reading the keys is enough to have the file set aside; no change is needed. The clock
        // still stands at the same second, so the plain name is taken and the copy gets -2.
        QVERIFY(standardErrorOf([] { QCOMPARE(Settings().keys(), QStringList{"menuStyle"}); })
                    .contains((aside + "-2").toLocal8Bit()));
        Clock::reset();
        QCOMPARE(readFile(aside + "-2"), contents);
        // The first copy must not have been overwritten by the second.
        QCOMPARE(readFile(aside), contents);
    }

    // Started from any folder, the app finds the one settings file.
    void aRelativeConfigHomeIsIgnored()
    {
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "relative/config");
        // A child works out its paths afresh from the changed environment. The limit of 1 GiB is
        // far above what it writes, so it plays no part here.
        const LimitedChild child = runLimitedChild(QStringLiteral("where"), qint64(1) << 30);
        qputenv("XDG_CONFIG_HOME", previous);
        QVERIFY(child.exitedNormally);
        const QString expected = QDir::homePath() + "/.config/Quotaring/Quotaring.conf";
        QCOMPARE(QString::fromLocal8Bit(child.output), expected);
        // The child must really have written there, not merely printed the path.
        QVERIFY(QFileInfo::exists(expected));
    }

    void theOtherEditionsFileIsNeverMoved()
    {
        const QString file = Settings::previousEdition().fileName();
        writeFile(file, "{not json");
        // A broken file of the previous edition reads as having no keys, without a message and, as
        // the next line checks, without being moved or altered.
        QVERIFY(standardErrorOf([] { QVERIFY(Settings::previousEdition().keys().isEmpty()); }).isEmpty());
        QCOMPARE(readFile(file), QByteArray("{not json"));
    }

    void aWriteThatStopsPartWayKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        // The child runs with a limit of 4096 bytes: 1000 fits along with the rest of the file,
        // while 6000 and 30000 exceed it before anything else is counted.
        QTest::newRow("fits") << 1000;
        QTest::newRow("stops in the file's buffer") << 6000;
        QTest::newRow("stops in a large write") << 30000;
    }

    void aWriteThatStopsPartWayKeepsTheOldFile()
    {
        QFETCH(int, size);
        Settings settings;
        settings.setString("accountName", "Work");
        QVERIFY(settings.sync());
        const QByteArray before = readFile(settings.fileName());

        const LimitedChild child = runLimitedChild(QString::number(size), 4096);
        QVERIFY(child.exitedNormally);
        const Settings after;
        // Any bound between 1000 and 6000 would do; it only separates the row that fits from those
        // that don't.
        if (size < 2000) {
            QCOMPARE(child.output, QByteArray("saved"));
            QCOMPARE(after.dataValue("large"), QByteArray(size, 'x'));
        } else {
            QCOMPARE(child.output, QByteArray("failed"));
            // Compared byte for byte: a failed save must leave the earlier file whole, neither cut
            // short nor partly replaced.
            QCOMPARE(readFile(settings.fileName()), before);
            QVERIFY(!after.contains("large"));
        }
        QCOMPARE(after.stringValue("accountName"), QStringLiteral("Work"));
        // The failed attempt must not leave a partial temporary file beside the settings either.
        QCOMPARE(settingsFolder(), QStringList{"Quotaring.conf"});
    }

    void aChangeThatCouldNotBeSavedIsToldAndWrittenAgain_data()
    {
        QTest::addColumn<bool>("fileExisted");
        QTest::addColumn<bool>("alone"); // else with the next change
        QTest::newRow("over an existing file, with the next change") << true << false;
        QTest::newRow("as the first file, with the next change") << false << false;
        QTest::newRow("over an existing file, by itself") << true << true;
        QTest::newRow("as the first file, by itself") << false << true;
    }

    void aChangeThatCouldNotBeSavedIsToldAndWrittenAgain()
    {
        QFETCH(bool, fileExisted);
        QFETCH(bool, alone);
        // Builds a role such as "retry existing alone", whose words retryAfterAFailedWrite()
        // receives as its two flags.
        const LimitedChild child = runLimitedChild(QStringLiteral("retry %1 %2")
                                                       .arg(fileExisted ? "existing" : "new", alone ? "alone" : "next"),
                                                   4096);
        QVERIFY(child.exitedNormally);
        // Nothing follows the bar, so the problem reported after the first write was gone once the
        // limit was lifted.
        QCOMPARE(QString::fromUtf8(child.output),
                 "Couldn't save " + homeAbbreviated(Settings().fileName())
                     + ": the file would be larger than the file-size limit allows. Quotaring keeps trying.|");
        const Settings after;
        // The large value was set only before the failure, so finding it here shows that the retry
        // wrote what was still held in memory.
        QCOMPARE(after.dataValue("large"), QByteArray(6000, 'x'));
        // In the rows that retry alone the child makes no second change, so no later setter can
        // have caused the save.
        QCOMPARE(after.stringValue("menuStyle"), alone ? std::nullopt : std::optional<QString>("text"));
        QCOMPARE(after.stringValue("accountName"), fileExisted ? std::optional<QString>("Work") : std::nullopt);
        QCOMPARE(settingsFolder(), QStringList{"Quotaring.conf"});
    }

    void aFileBrokenWhileRunningIsWrittenAnewWithWhatTheAppHolds()
    {
        const Date now = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 15)));
        Clock::setNow([now] { return now; });
        const QByteArray accounts = R"([{"id":"7C5A1F0E-0000-4000-8000-000000000001","name":"Work","badge":"W"}])";
        {
            Settings s;
            s.setData("accounts.v1", accounts);
            s.setStringList("pinnedProjects", {"/home/me/app"});
            s.setBool("seeded.v1", true);
        }
        const QString file = Settings().fileName();
        const QByteArray whole = readFile(file);
        // Half of a JSON object lacks its closing brace, so the file can't be parsed and its
        // values can't be taken from it.
        const QByteArray cut = whole.left(whole.size() / 2);
        writeFile(file, cut);

        // Only menuStyle is set here, through a new Settings object; the three earlier values have
        // to come from what the process already holds.
        const QByteArray said = standardErrorOf([] { Settings().setString("menuStyle", "compact"); });
        Clock::reset();
        QCOMPARE(readFile(file + ".unreadable-2026-03-05-071500"), cut);
        QVERIFY2(said.contains("written anew"), said.constData());
        const Settings after;
        // With the file cut in half, a save that started from its contents would lose the earlier
        // keys; all four must be present.
        QCOMPARE(after.keys(), (QStringList{"accounts.v1", "menuStyle", "pinnedProjects", "seeded.v1"}));
        QCOMPARE(after.dataValue("accounts.v1"), accounts);
        QCOMPARE(after.stringListValue("pinnedProjects"), QStringList{"/home/me/app"});
        QCOMPARE(after.stringValue("menuStyle"), QStringLiteral("compact"));
        // The file written anew must be as private as an ordinary one. The User bits, which
        // describe the current user, are masked out before comparing.
        QCOMPARE(QFileInfo(file).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 OwnFiles::fileMode);
    }
};

QUOTARING_TEST_MAIN_WITH_ROLES(TestSettings, storeLargeValue)
#include "tst_settings.moc"
