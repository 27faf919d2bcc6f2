#include "greetingtexts.h"
#include "testhome.h"

#include <QLocale>

#include <ctime>

namespace {

// The process's local time zone, as shortTimeText reads it.
void useLocalZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

GreetingCalendar calendarIn(const QByteArray &zone)
{
    return {QTimeZone(zone), {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday}};
}

// "yyyy-MM-dd HH:mm" on the zone's wall clock.
Date local(const QByteArray &zone, const QString &text)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    time.setTimeZone(QTimeZone(zone));
    return Date::fromDateTime(time);
}

QString shown(Date date, const QByteArray &zone)
{
    return date.toDateTime().toTimeZone(QTimeZone(zone)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}

// The greeting views' texts and rules, in tables across time zones, with a
// 24-hour English locale unless a row says otherwise.
class TestGreetingTexts : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        useLocalZone("Europe/Berlin");
    }

    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void cityName_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("city");
        QTest::newRow("region and city") << "Europe/Berlin" << "Berlin";
        QTest::newRow("underscores") << "America/New_York" << "New York";
        QTest::newRow("three pieces") << "America/Argentina/Buenos_Aires" << "Buenos Aires";
        QTest::newRow("no slash") << "UTC" << "UTC";
        QTest::newRow("no slash, underscores") << "Etc_Some_Zone" << "Etc Some Zone";
        QTest::newRow("empty pieces dropped") << "/Asia//Tokyo/" << "Tokyo";
        QTest::newRow("no piece at all") << "//" << "//";
        QTest::newRow("empty") << "" << "";
    }

    void cityName()
    {
        QFETCH(QString, zone);
        QFETCH(QString, city);
        QCOMPARE(GreetingTexts::cityName(zone), city);
    }

    void zoneAbbreviation_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("abbreviation");
        QTest::newRow("Berlin in winter") << QByteArray("Europe/Berlin") << "2026-01-15 12:00" << "CET";
        QTest::newRow("Berlin in summer") << QByteArray("Europe/Berlin") << "2026-07-15 12:00" << "CEST";
        QTest::newRow("New York") << QByteArray("America/New_York") << "2026-01-15 12:00" << "EST";
        QTest::newRow("UTC") << QByteArray("UTC") << "2026-01-15 12:00" << "UTC";
    }

    void zoneAbbreviation()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, at);
        QFETCH(QString, abbreviation);
        QCOMPARE((GreetingCalendar{QTimeZone(zone), {}}).abbreviation(local(zone, at)), abbreviation);
    }

    void sendTimeValue_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("sendTime");
        QTest::newRow("later today") << QByteArray("Europe/Berlin") << qint64(420) << "2026-03-05 05:10"
                                     << "2026-03-05 07:00";
        QTest::newRow("earlier today") << QByteArray("Asia/Tokyo") << qint64(405) << "2026-03-05 23:50"
                                       << "2026-03-05 06:45";
        QTest::newRow("skipped by the clock") << QByteArray("America/New_York") << qint64(150) << "2026-03-08 12:00"
                                              << "2026-03-08 03:00";
        QTest::newRow("no such time: now") << QByteArray("Europe/Berlin") << qint64(1500) << "2026-03-05 05:10"
                                           << "2026-03-05 05:10";
    }

    void sendTimeValue()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, minutes);
        QFETCH(QString, now);
        QFETCH(QString, sendTime);
        QCOMPARE(shown(GreetingTexts::sendTimeValue(minutes, local(zone, now), calendarIn(zone)), zone), sendTime);
    }

    void pickedTime_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("minutes"); // -1: nothing stored
        QTest::newRow("06:45") << "06:45" << qint64(405);
        QTest::newRow("00:00") << "00:00" << qint64(0);
        QTest::newRow("23:59") << "23:59" << qint64(1439);
        QTest::newRow("no hour counts as 7") << ":30" << qint64(450);
        QTest::newRow("no minute counts as 0") << "8:" << qint64(480);
        QTest::newRow("nothing") << ":" << qint64(420);
        QTest::newRow("hour 24") << "24:00" << qint64(-1);
        QTest::newRow("minute 60") << "06:60" << qint64(-1);
        QTest::newRow("no colon") << "0645" << qint64(-1);
        QTest::newRow("letters") << "ab:cd" << qint64(-1);
    }

    void pickedTime()
    {
        QFETCH(QString, field);
        QFETCH(qint64, minutes);
        QCOMPARE(GreetingTexts::minutesFromField(field).value_or(-1), minutes);
    }

    void fieldTextIsTheCalendarsClock()
    {
        QCOMPARE(GreetingTexts::fieldText(local("Asia/Tokyo", "2026-03-05 06:45"), calendarIn("Asia/Tokyo")),
                 QStringLiteral("06:45"));
    }

    void compactHelloText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("same day") << QByteArray("Europe/Berlin") << "2026-03-05 07:00" << "2026-03-05 05:10"
                                  << "07:00 → 12:00";
        QTest::newRow("tomorrow") << QByteArray("Europe/Berlin") << "2026-03-06 07:00" << "2026-03-05 09:10"
                                  << "Tmrw 07:00 → 12:00";
        QTest::newRow("Monday seen from Friday") << QByteArray("Europe/Berlin") << "2026-03-09 07:40"
                                                 << "2026-03-06 09:10" << "Mon 07:40 → 12:00";
        // The calendar day is the zone's own, not UTC's.
        QTest::newRow("Tokyo before midnight") << QByteArray("Asia/Tokyo") << "2026-03-06 07:00" << "2026-03-05 23:50"
                                               << "Tmrw 07:00 → 12:00";
        QTest::newRow("Tokyo after midnight") << QByteArray("Asia/Tokyo") << "2026-03-06 07:00" << "2026-03-06 00:10"
                                              << "07:00 → 12:00";
        QTest::newRow("New York evening") << QByteArray("America/New_York") << "2026-03-06 06:30"
                                          << "2026-03-05 21:00" << "Tmrw 06:30 → 11:00";
    }

    void compactHelloText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, next);
        QFETCH(QString, now);
        QFETCH(QString, text);
        useLocalZone(zone);
        QCOMPARE(GreetingTexts::compactHelloText(local(zone, next), local(zone, now), calendarIn(zone)), text);
    }

    void weekdayFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(GreetingTexts::compactHelloText(local("Europe/Berlin", "2026-03-09 07:00"),
                                                 local("Europe/Berlin", "2026-03-06 09:00"), calendarIn("Europe/Berlin")),
                 QStringLiteral("Mo. 07:00 → 12:00"));
    }

    void sectionTexts()
    {
        const Date seven = local("Europe/Berlin", "2026-03-05 07:00");
        QCOMPARE(GreetingTexts::helloPreview(seven, local("Europe/Berlin", "2026-03-05 12:00")),
                 QStringLiteral("07:00 hello  →  fresh session ≈ 12:00"));
        QCOMPARE(GreetingTexts::footnote(seven),
                 QStringLiteral("Each hello is one short Haiku reply, and accounts with a session already running are "
                                "skipped. If your computer was off or asleep at 07:00, it goes out when it wakes (up to 3 "
                                "hours late)."));
        QCOMPARE(GreetingTexts::locationExplanation("New York", "EST"),
                 QStringLiteral("New York · EST, from your computer's time zone. Shown under each account, so reset times "
                                "are easy to read. No location access needed."));
        QCOMPARE(GreetingTexts::stripLocationTitle("Berlin", local("Europe/Berlin", "2026-03-05 09:41"), "CET"),
                 QStringLiteral("Berlin · 09:41 CET"));
        QCOMPARE(GreetingTexts::helloTooltip(local("Europe/Berlin", "2026-03-05 12:00")),
                 QStringLiteral("Morning hello → session resets ≈ 12:00"));
    }

    void wakeExplanation_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("hasWakeTime");
        QTest::addColumn<QString>("text");
        QTest::newRow("not installed") << false << true
                                       << "Sends it even when your computer is asleep: the system wakes it 2 minutes "
                                          "before. Asks for your administrator password once.";
        QTest::newRow("installed") << true << true
                                   << "Your computer wakes at 06:58 and stays awake until the hello is sent, then sleeps "
                                      "again. Keep the lid open (the screen can be off), or keep it plugged in.";
        QTest::newRow("installed, no wake time") << true << false
                                                 << "Your computer wakes at – and stays awake until the hello is sent, then "
                                                    "sleeps again. Keep the lid open (the screen can be off), or keep "
                                                    "it plugged in.";
    }

    void wakeExplanation()
    {
        QFETCH(bool, installed);
        QFETCH(bool, hasWakeTime);
        QFETCH(QString, text);
        const std::optional<Date> wake =
            hasWakeTime ? std::optional(local("Europe/Berlin", "2026-03-05 06:58")) : std::nullopt;
        QCOMPARE(GreetingTexts::wakeExplanation(installed, wake), text);
    }

    void lastRunLine_data()
    {
        QTest::addColumn<bool>("hasRun");
        QTest::addColumn<QString>("result"); // empty: none
        QTest::addColumn<QString>("line");   // empty: none
        QTest::newRow("both") << true << "W ✓ · P already running" << "3 h ago: W ✓ · P already running";
        QTest::newRow("run without result") << true << "" << "";
        QTest::newRow("result without run") << false << "W ✓" << "";
    }

    void lastRunLine()
    {
        QFETCH(bool, hasRun);
        QFETCH(QString, result);
        QFETCH(QString, line);
        const Date now = local("Europe/Berlin", "2026-03-05 10:05");
        const std::optional<Date> run = hasRun ? std::optional(now.addSeconds(-3 * 3600 - 60)) : std::nullopt;
        const std::optional<QString> lastResult = result.isEmpty() ? std::nullopt : std::optional(result);
        QCOMPARE(GreetingTexts::lastRunLine(run, lastResult, now).value_or(QString()), line);
    }

    void whichRowsShow()
    {
        QVERIFY(!GreetingTexts::showsAccounts(0));
        QVERIFY(!GreetingTexts::showsAccounts(1));
        QVERIFY(GreetingTexts::showsAccounts(2));

        const std::optional<QString> installed = QStringLiteral("MTWRF 06:58:00");
        QVERIFY(GreetingTexts::showsStopWaking(false, installed));
        QVERIFY(!GreetingTexts::showsStopWaking(true, installed));
        QVERIFY(!GreetingTexts::showsStopWaking(false, std::nullopt));

        QVERIFY(!GreetingTexts::wakeNeedsUpdate(installed, "MTWRF 06:58:00"));
        QVERIFY(GreetingTexts::wakeNeedsUpdate(installed, "MTWRFSU 06:58:00"));
        QVERIFY(!GreetingTexts::wakeNeedsUpdate(std::nullopt, "MTWRF 06:58:00"));

        QVERIFY(GreetingTexts::showsStrip(true, false));
        QVERIFY(GreetingTexts::showsStrip(false, true));
        QVERIFY(!GreetingTexts::showsStrip(false, false));

        QVERIFY(GreetingTexts::stripFitsInRow(120, 100, 10, 230));
        QVERIFY(!GreetingTexts::stripFitsInRow(120, 100, 10, 229));
    }
};

QUOTARING_TEST_MAIN(TestGreetingTexts)
#include "tst_greetingtexts.moc"
