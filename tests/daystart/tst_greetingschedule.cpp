/*
 * Checks the date arithmetic of GreetingSchedule with table rows that pin its boundaries, mostly
 * around clock changes, midnight and weekends. Rows give wall clock or UTC text, which local() and
 * utc() turn into Date values; the result goes through shown() and is compared as text, so a
 * failure prints readable times. The current moment and the calendar are passed in as arguments,
 * so no row depends on the day the tests run. The one state that outlives a row is the TZ
 * environment variable, which fireTime() sets for the whole process.
 */
#include "greetingschedule.h"
#include "testhome.h"

#include <ctime>

namespace {

const QList<Qt::DayOfWeek> mondayToFriday{Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday};

// Pairs the zone with Monday to Friday as workdays. Tests that need other workdays or no valid
// zone build their own GreetingCalendar.
GreetingCalendar calendarIn(const QString &zone)
{
    return {QTimeZone(zone.toUtf8()), mondayToFriday};
}

// "yyyy-MM-dd HH:mm[:ss]" on the zone's wall clock (never a skipped or repeated time).
Date local(const QString &zone, const QString &text)
{
    // "2026-03-05 06:59" has 16 characters, so anything longer must carry seconds, as "2026-03-05
    // 09:59:59" does with 19.
    const QString format = text.size() > 16 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm");
    QDateTime time = QDateTime::fromString(text, format);
    // setTimeZone() keeps the digits and changes the moment they stand for, which is what a wall
    // clock text needs. toTimeZone() would keep the moment and shift the digits instead.
    time.setTimeZone(QTimeZone(zone.toUtf8()));
    // Catches a mistyped row where assertions are compiled in; release builds of Qt code usually
    // drop Q_ASSERT.
    Q_ASSERT(time.isValid());
    return Date::fromDateTime(time);
}

// The text must end in "Z": without it Qt::ISODate yields local time, and the row would depend on
// the machine's zone.
Date utc(const QString &iso)
{
    return Date::fromDateTime(QDateTime::fromString(iso, Qt::ISODate));
}

QString shown(std::optional<Date> date, const QString &zone)
{
    // The same word stands for "no date" in the expected columns, so an absent result compares
    // directly with the table.
    if (!date)
        return QStringLiteral("none");
    // The trailing "t" adds the zone abbreviation. It keeps the two 02:30s of an autumn night
    // apart, which would otherwise print the same digits.
    return date->toDateTime().toTimeZone(QTimeZone(zone.toUtf8())).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
}

}

// Qt Test runs a slot's _data partner first and then the slot once per row. QFETCH finds a value
// by column name, so the name and type there must match addColumn() exactly.
class TestGreetingSchedule : public QObject
{
    Q_OBJECT

private slots:
    void fireTime_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("day");
        // Minutes after midnight on the wall clock, valid from 0 to 1439. The column is 64 bits
        // wide so that rows can go beyond the range of int.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("expected"); // UTC, or "none"
        const QString berlin = QStringLiteral("Europe/Berlin");
        const QString newYork = QStringLiteral("America/New_York");
        // 420 minutes are 07:00, and Berlin is one hour ahead of UTC in winter, so the moment is
        // 06:00 UTC. The summer row below is two hours ahead and gives 05:00 UTC.
        QTest::newRow("plain") << berlin << QDate(2026, 3, 5) << qint64(420) << "2026-03-05T06:00:00Z";
        QTest::newRow("midnight") << berlin << QDate(2026, 3, 5) << qint64(0) << "2026-03-04T23:00:00Z";
        QTest::newRow("last minute") << berlin << QDate(2026, 3, 5) << qint64(1439) << "2026-03-05T22:59:00Z";
        QTest::newRow("summer time") << berlin << QDate(2026, 7, 1) << qint64(420) << "2026-07-01T05:00:00Z";
        // 150 minutes are 02:30, which does not exist on this day: at 01:00 UTC the clock goes
        // from 02:00 straight to 03:00. The greeting moves to the jump itself, not to 03:30, and
        // so shares its moment with the 03:00 row that follows.
        QTest::newRow("skipped by the clock: the jump") << berlin << QDate(2026, 3, 29) << qint64(150)
                                                        << "2026-03-29T01:00:00Z";
        QTest::newRow("after the jump") << berlin << QDate(2026, 3, 29) << qint64(180) << "2026-03-29T01:00:00Z";
        // 02:30 comes twice on this day, at 00:30 UTC in summer time and at 01:30 UTC in winter
        // time. The earlier one counts.
        QTest::newRow("repeated: first occurrence") << berlin << QDate(2026, 10, 25) << qint64(150)
                                                    << "2026-10-25T00:30:00Z";
        // New York jumps at 02:00 local time, five hours behind UTC, hence 07:00 UTC.
        QTest::newRow("New York skipped") << newYork << QDate(2026, 3, 8) << qint64(150) << "2026-03-08T07:00:00Z";
        // 01:30 is the repeated time here. Its first pass is still summer time, four hours behind
        // UTC; the second would be 06:30 UTC.
        QTest::newRow("New York repeated") << newYork << QDate(2026, 11, 1) << qint64(90) << "2026-11-01T05:30:00Z";
        QTest::newRow("New York midnight") << newYork << QDate(2026, 3, 5) << qint64(0) << "2026-03-05T05:00:00Z";
        QTest::newRow("a day has no minute 1440") << berlin << QDate(2026, 3, 5) << qint64(1440) << "none";
        QTest::newRow("negative") << berlin << QDate(2026, 3, 5) << qint64(-30) << "none";
        // The value is 2^40 + 1. Cut down to 32 bits it would become 1, a valid 00:01, so this row
        // fails if the range check comes after a narrowing conversion.
        QTest::newRow("beyond any int") << berlin << QDate(2026, 3, 5) << qint64(1) + (qint64(1) << 40) << "none";
    }

    void fireTime()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, day);
        QFETCH(qint64, minutes);
        QFETCH(QString, expected);
        // The expected UTC text is shown in the row's zone too, so both sides have the same format
        // and abbreviation.
        const QString wanted = expected == QLatin1String("none") ? expected : shown(utc(expected), zone);
        QCOMPARE(shown(GreetingSchedule::fireTime(day, minutes, calendarIn(zone)), zone), wanted);

        // Where Qt does not know the local zone, the C library's clock gives the same moments.
        qputenv("TZ", zone.toUtf8());
        // Makes the C library read the new TZ value; its conversion functions need not notice a
        // changed variable on their own.
        tzset();
        // A default-constructed QTimeZone is invalid and stands for the unknown local zone. The
        // result must then follow TZ and still match the same expected text.
        const GreetingCalendar libraryClock{QTimeZone(), mondayToFriday};
        QCOMPARE(shown(GreetingSchedule::fireTime(day, minutes, libraryClock), zone), wanted);
    }

    void dayKey_data()
    {
        QTest::addColumn<QString>("moment"); // UTC
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("expected");
        // The key has no padding: 5 March is "2026-3-5". The lastFiredDay cells further down use
        // this form, and a padded one would never equal today's key.
        QTest::newRow("no leading zeros") << "2026-03-05T12:00:00Z" << "Europe/Berlin" << "2026-3-5";
        QTest::newRow("two-digit parts") << "2026-12-31T12:00:00Z" << "Europe/Berlin" << "2026-12-31";
        // 23:30 UTC is 00:30 on the 5th in Berlin, and in the next row 03:30 UTC is 22:30 on the
        // 4th in New York. The key must come from the calendar's zone, not from the UTC date.
        QTest::newRow("already tomorrow in Berlin") << "2026-03-04T23:30:00Z" << "Europe/Berlin" << "2026-3-5";
        QTest::newRow("still yesterday in New York") << "2026-03-05T03:30:00Z" << "America/New_York" << "2026-3-4";
    }

    void dayKey()
    {
        QFETCH(QString, moment);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        QCOMPARE(GreetingSchedule::dayKey(utc(moment), calendarIn(zone)), expected);
    }

    void isDue_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("weekdaysOnly");
        QTest::addColumn<QString>("lastFiredDay"); // empty: absent
        QTest::addColumn<QString>("now");          // local
        QTest::addColumn<bool>("due");
        const QString b = QStringLiteral("Europe/Berlin");
        const QString ny = QStringLiteral("America/New_York");
        // 2026-03-05 is a Thursday, 2026-03-07 a Saturday.
        QTest::newRow("a minute early") << b << true << qint64(420) << true << "" << "2026-03-05 06:59" << false;
        // The window includes its start and excludes its end. For 07:00 it lasts three hours:
        // 07:00 and 09:59:59 are due, 10:00 is not.
        QTest::newRow("on time") << b << true << qint64(420) << true << "" << "2026-03-05 07:00" << true;
        QTest::newRow("woken at 09:30") << b << true << qint64(420) << true << "" << "2026-03-05 09:30" << true;
        QTest::newRow("last second of the window") << b << true << qint64(420) << true << "" << "2026-03-05 09:59:59"
                                                   << true;
        QTest::newRow("window closed") << b << true << qint64(420) << true << "" << "2026-03-05 10:00" << false;
        QTest::newRow("woken at 10:01") << b << true << qint64(420) << true << "" << "2026-03-05 10:01" << false;
        QTest::newRow("greeted today") << b << true << qint64(420) << true << "2026-3-5" << "2026-03-05 07:01" << false;
        // Only today's key blocks a greeting; an older one has no effect.
        QTest::newRow("greeted yesterday") << b << true << qint64(420) << true << "2026-3-4" << "2026-03-05 07:01"
                                           << true;
        QTest::newRow("switched off") << b << false << qint64(420) << true << "" << "2026-03-05 07:00" << false;
        QTest::newRow("Saturday, weekdays only") << b << true << qint64(420) << true << "" << "2026-03-07 07:00"
                                                 << false;
        QTest::newRow("Saturday, every day") << b << true << qint64(420) << false << "" << "2026-03-07 07:00" << true;
        // 1410 minutes are 23:30. At 00:30 just one hour has passed, well within three hours, but
        // the day has changed and the new day's own 23:30 is still ahead.
        QTest::newRow("never across midnight") << b << true << qint64(1410) << false << "" << "2026-03-06 00:30"
                                               << false;
        QTest::newRow("late evening greeting") << b << true << qint64(1410) << false << "" << "2026-03-05 23:45"
                                               << true;
        // 02:30 is skipped on this day, so the window opens at the jump, when the clock shows
        // 03:00. The next row is the last minute before it. The day is a Sunday, hence
        // weekdaysOnly is false.
        QTest::newRow("skipped time fires at the jump") << b << true << qint64(150) << false << ""
                                                        << "2026-03-29 03:00" << true;
        QTest::newRow("before the jump") << b << true << qint64(150) << false << "" << "2026-03-29 01:59" << false;
        QTest::newRow("New York on its own clock") << ny << true << qint64(420) << true << "" << "2026-03-05 07:00"
                                                   << true;
        // 1440 minutes name no moment of the day, so no window ever opens.
        QTest::newRow("no time of day") << b << true << qint64(1440) << false << "" << "2026-03-05 07:00" << false;
    }

    void isDue()
    {
        QFETCH(QString, zone);
        QFETCH(bool, enabled);
        QFETCH(qint64, minutes);
        QFETCH(bool, weekdaysOnly);
        QFETCH(QString, lastFiredDay);
        QFETCH(QString, now);
        QFETCH(bool, due);
        // An empty cell becomes std::nullopt, so the rules see "never fired" rather than a key
        // that is an empty string.
        const GreetingRules rules{enabled, minutes, weekdaysOnly,
                                  lastFiredDay.isEmpty() ? std::nullopt : std::optional(lastFiredDay)};
        QCOMPARE(GreetingSchedule::isDue(rules, local(zone, now), calendarIn(zone)), due);
    }

    void nextGreeting_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("weekdaysOnly");
        QTest::addColumn<QString>("lastFiredDay");
        QTest::addColumn<QString>("now");      // Berlin
        QTest::addColumn<QString>("expected"); // Berlin, or "none"
        // Today's 07:00 has passed and Sunday is no workday, so the search moves on two days. With
        // weekdaysOnly off, the next row stops at Sunday.
        QTest::newRow("Saturday morning gives Monday") << true << qint64(420) << true << "" << "2026-03-07 08:00"
                                                       << "2026-03-09 07:00";
        QTest::newRow("every day: Sunday") << true << qint64(420) << false << "" << "2026-03-07 08:00"
                                           << "2026-03-08 07:00";
        QTest::newRow("still ahead today") << true << qint64(420) << true << "2026-3-4" << "2026-03-05 06:59"
                                           << "2026-03-05 07:00";
        QTest::newRow("never greeted, ahead") << true << qint64(420) << true << "" << "2026-03-05 06:59"
                                              << "2026-03-05 07:00";
        // Today's key rules out today even though 07:00 is still a minute ahead.
        QTest::newRow("today marked early") << true << qint64(420) << true << "2026-3-5" << "2026-03-05 06:59"
                                            << "2026-03-06 07:00";
        QTest::newRow("greeted: tomorrow") << true << qint64(420) << true << "2026-3-5" << "2026-03-05 07:05"
                                           << "2026-03-06 07:00";
        // At 07:05 isDue() would still say yes, as nothing was fired today. The next greeting is
        // nevertheless tomorrow's, because only moments after now count.
        QTest::newRow("being caught up: tomorrow") << true << qint64(420) << true << "" << "2026-03-05 07:05"
                                                   << "2026-03-06 07:00";
        QTest::newRow("Friday greeted: Monday") << true << qint64(420) << true << "2026-3-6" << "2026-03-06 07:05"
                                                << "2026-03-09 07:00";
        // The comparison is strict: at exactly 07:00 today's greeting is due and no longer next.
        QTest::newRow("at the fire time it is gone") << true << qint64(420) << true << "" << "2026-03-05 07:00"
                                                     << "2026-03-06 07:00";
        QTest::newRow("midnight greeting") << true << qint64(0) << false << "" << "2026-03-05 23:59"
                                           << "2026-03-06 00:00";
        QTest::newRow("switched off") << false << qint64(420) << true << "" << "2026-03-05 06:00" << "none";
        // A time that is invalid on one day is invalid on each day tried, so the search ends with
        // no result.
        QTest::newRow("no time of day on any day") << true << qint64(-1) << false << "" << "2026-03-05 06:00"
                                                   << "none";
    }

    void nextGreeting()
    {
        QFETCH(bool, enabled);
        QFETCH(qint64, minutes);
        QFETCH(bool, weekdaysOnly);
        QFETCH(QString, lastFiredDay);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        const QString berlin = QStringLiteral("Europe/Berlin");
        const GreetingRules rules{enabled, minutes, weekdaysOnly,
                                  lastFiredDay.isEmpty() ? std::nullopt : std::optional(lastFiredDay)};
        const std::optional<Date> next = GreetingSchedule::nextGreeting(rules, local(berlin, now), calendarIn(berlin));
        // The expected text makes the round trip through local() and shown() to gain the seconds
        // and the zone abbreviation that the result carries.
        QCOMPARE(shown(next, berlin), expected == QLatin1String("none") ? expected : shown(local(berlin, expected), berlin));
    }

    // Pins both ends of the search: it stops when no day qualifies, and it reaches far enough for
    // a single workday per week.
    void nextGreetingScansEightDays()
    {
        // Weekdays only in a calendar without workdays: no day qualifies.
        const GreetingCalendar noWorkdays{QTimeZone("Europe/Berlin"), {}};
        const GreetingRules rules{true, 420, true, std::nullopt};
        QVERIFY(!GreetingSchedule::nextGreeting(rules, local("Europe/Berlin", "2026-03-05 06:00"), noWorkdays));
        // One workday a week is still found a week ahead, after today's time has passed.
        const GreetingCalendar thursdays{QTimeZone("Europe/Berlin"), {Qt::Thursday}};
        // On Thursday at 08:00 the 07:00 greeting has passed, so the match is seven days on. The
        // search must cover today plus seven more days; one day less would find nothing.
        QCOMPARE(shown(GreetingSchedule::nextGreeting(rules, local("Europe/Berlin", "2026-03-05 08:00"), thursdays),
                       "Europe/Berlin"),
                 shown(local("Europe/Berlin", "2026-03-12 07:00"), "Europe/Berlin"));
    }

    void resetEstimate_data()
    {
        QTest::addColumn<QString>("fire");     // UTC
        QTest::addColumn<QString>("expected"); // UTC
        // The estimate cuts the start down to the full hour and adds five hours. 06:40 UTC is
        // 07:40 in Berlin, which gives 07:00 and then 12:00, or 11:00 UTC. A start on the hour is
        // not cut.
        QTest::newRow("07:40 gives 12:00") << "2026-03-05T06:40:00Z" << "2026-03-05T11:00:00Z";
        QTest::newRow("on the hour") << "2026-03-05T06:00:00Z" << "2026-03-05T11:00:00Z";
        QTest::newRow("late evening crosses midnight") << "2026-03-05T22:30:00Z" << "2026-03-06T03:00:00Z";
        // 01:30 winter time; the five hours run through the clock change.
        QTest::newRow("across the spring jump") << "2026-03-29T00:30:00Z" << "2026-03-29T05:00:00Z";
    }

    void resetEstimate()
    {
        QFETCH(QString, fire);
        QFETCH(QString, expected);
        const GreetingCalendar berlin = calendarIn("Europe/Berlin");
        // Both sides are shown in UTC, so the row across the clock change compares moments and not
        // local digits.
        QCOMPARE(shown(GreetingSchedule::resetEstimate(utc(fire), berlin), "UTC"), shown(utc(expected), "UTC"));
    }

    void keepsAwake_data()
    {
        QTest::addColumn<double>("secondsAhead"); // negative: no next greeting
        QTest::addColumn<bool>("keeps");
        QTest::newRow("woken at 06:58 for 07:00") << 120.0 << true;
        QTest::newRow("woken at 06:40 for 07:00") << 1200.0 << false;
        // The limit of ten minutes is exclusive: 599 seconds keep the machine awake, 600 do not.
        QTest::newRow("just under ten minutes") << 599.0 << true;
        QTest::newRow("ten minutes") << 600.0 << false;
        QTest::newRow("no greeting ahead") << -1.0 << false;
    }

    void keepsAwake()
    {
        QFETCH(double, secondsAhead);
        QFETCH(bool, keeps);
        const Date now = local("Europe/Berlin", "2026-03-05 06:58");
        const std::optional<Date> next = secondsAhead < 0 ? std::nullopt : std::optional(now.addSeconds(secondsAhead));
        QCOMPARE(GreetingSchedule::keepsAwake(next, now), keeps);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below, after the class definition.
QUOTARING_TEST_MAIN(TestGreetingSchedule)
#include "tst_greetingschedule.moc"
