#include "formatters.h"
#include "testhome.h"

#include <QLocale>

namespace {

Date localDate(int year, int month, int day, int hour, int minute)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

}

class TestFormatters : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void ageText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("59.9 s") << 59.9 << "just now";
        QTest::newRow("10 s in the future") << -10.0 << "just now";
        QTest::newRow("60 s") << 60.0 << "1 min ago";
        QTest::newRow("3599 s") << 3599.0 << "59 min ago";
        QTest::newRow("3600 s") << 3600.0 << "1 h ago";
        QTest::newRow("86399 s") << 86399.0 << "23 h ago";
        QTest::newRow("86400 s") << 86400.0 << "1 d ago";
        QTest::newRow("ten days") << 864000.5 << "10 d ago";
    }

    void ageText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        const Date now = Date::fromUnixSeconds(1'700'000'000.25);
        QCOMPARE(::ageText(now.addSeconds(-seconds), now), expected);
    }

    void percentText_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << std::optional<double>() << "\u2014";
        QTest::newRow("0.4") << std::optional(0.4) << "0%";
        QTest::newRow("0.5") << std::optional(0.5) << "1%";
        QTest::newRow("42.5") << std::optional(42.5) << "43%";
        QTest::newRow("59.49") << std::optional(59.49) << "59%";
        QTest::newRow("99.5") << std::optional(99.5) << "100%";
        QTest::newRow("-0.4 has no minus sign") << std::optional(-0.4) << "0%";
        QTest::newRow("-2.5 away from zero") << std::optional(-2.5) << "-3%";
    }

    void percentText()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(QString, expected);
        QCOMPARE(::percentText(value), expected);
    }

    void durationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30") << qint64(30) << "1m";
        QTest::newRow("119") << qint64(119) << "1m";
        QTest::newRow("120") << qint64(120) << "2m";
        QTest::newRow("150") << qint64(150) << "2m";
        QTest::newRow("3599") << qint64(3599) << "59m";
        QTest::newRow("3600") << qint64(3600) << "1h 0m";
        QTest::newRow("3h 7m") << qint64(3 * 3600 + 7 * 60 + 59) << "3h 7m";
        QTest::newRow("86400") << qint64(86400) << "1d 0h";
        QTest::newRow("a day, an hour and a minute") << qint64(86400 + 3600 + 60) << "1d 1h";
        QTest::newRow("2d 5h") << qint64(2 * 86400 + 5 * 3600 + 3599) << "2d 5h";
    }

    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(::durationText(seconds), expected);
    }

    void resetTextWithinADay_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("passed") << -30.0 << "Resetting now";
        QTest::newRow("0.9 s") << 0.9 << "Resetting now";
        QTest::newRow("1 s") << 1.0 << "Resets in 1 min";
        QTest::newRow("90 s") << 90.0 << "Resets in 1 min";
        QTest::newRow("119 s") << 119.0 << "Resets in 1 min";
        QTest::newRow("120 s") << 120.0 << "Resets in 2 min";
        QTest::newRow("3599 s") << 3599.0 << "Resets in 59 min";
        QTest::newRow("3600 s") << 3600.0 << "Resets in 1h 0m";
        QTest::newRow("4h 12m") << double(4 * 3600 + 12 * 60) << "Resets in 4h 12m";
        QTest::newRow("86399 s") << 86399.0 << "Resets in 23h 59m";
    }

    void resetTextWithinADay()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        const Date now = Date::fromUnixSeconds(1'700'000'000.75);
        QCOMPARE(::resetText(now.addSeconds(seconds), now), expected);
    }

    void resetTextAfterADayNamesWeekdayAndTime()
    {
        const Date resetsAt = localDate(2024, 1, 2, 9, 0); // a Tuesday
        const Date now = resetsAt.addSeconds(-86400);

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString english = ::resetText(resetsAt, now);
        QVERIFY2(english.startsWith("Resets Tue 9:00") && english.endsWith("AM"), qPrintable(english));

        // The locale is read anew on every call.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = ::resetText(resetsAt, now);
        QVERIFY2(german.startsWith("Resets Di") && german.endsWith("09:00"), qPrintable(german));
    }

    void shortTimeTextFollowsTheLocale()
    {
        const Date evening = localDate(2024, 3, 5, 19, 5);

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString english = ::shortTimeText(evening);
        QVERIFY2(english.startsWith("7:05") && english.endsWith("PM"), qPrintable(english));

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(::shortTimeText(evening), QStringLiteral("19:05"));

        // Hour and minutes only, also where the locale's short form has seconds.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(::shortTimeText(evening.addSeconds(42)), QStringLiteral("19:05"));
    }
};

QUOTARING_TEST_MAIN(TestFormatters)
#include "tst_formatters.moc"
