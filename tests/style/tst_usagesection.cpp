#include "clock.h"
#include "colours.h"
#include "testhome.h"
#include "usagesectionmodel.h"

namespace {

const Date start = Date::fromUnixSeconds(1'700'000'000);

}

class TestUsageSection : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::setNow([] { return start; }); }
    void cleanup() { Clock::reset(); }

    void colourTextsAndBarFollowTheWindow_data()
    {
        QTest::addColumn<std::optional<UsageWindow>>("window");
        QTest::addColumn<std::optional<Date>>("staleSince");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("resetText"); // empty: no reset text shown
        QTest::addColumn<QString>("usedText");
        QTest::addColumn<QString>("spokenText");

        const std::optional<Date> fresh;
        QTest::newRow("59.6 rounds up but stays green")
            << std::optional(UsageWindow{59.6, start.addSeconds(600)}) << fresh << statusGreen() << 0.596
            << "Resets in 10 min" << "60% Used" << "60% Used. Resets in 10 min";
        QTest::newRow("orange from 60") << std::optional(UsageWindow{60, std::nullopt}) << fresh << statusOrange()
                                        << 0.6 << "" << "60% Used" << "60% Used";
        QTest::newRow("red from 85") << std::optional(UsageWindow{85, start.addSeconds(4 * 3600 + 720)}) << fresh
                                     << statusRed() << 0.85 << "Resets in 4h 12m" << "85% Used"
                                     << "85% Used. Resets in 4h 12m";
        QTest::newRow("stale: grey, with its age")
            << std::optional(UsageWindow{42, start.addSeconds(120)}) << std::optional(start.addSeconds(-300))
            << faded(secondaryLabel(), 0.6) << 0.42 << "Resets in 2 min" << "42% Used \u00B7 as of 5 min ago"
            << "42% Used \u00B7 as of 5 min ago. Resets in 2 min";
        QTest::newRow("reset time passed keeps the stored value")
            << std::optional(UsageWindow{97, start.addSeconds(-60)}) << fresh << statusRed() << 0.97
            << "Resetting now" << "97% Used" << "97% Used. Resetting now";
        QTest::newRow("no window") << std::optional<UsageWindow>() << fresh << statusGreen() << 0.0 << ""
                                   << "No data for this limit" << "No data for this limit";
    }

    void colourTextsAndBarFollowTheWindow()
    {
        QFETCH(std::optional<UsageWindow>, window);
        QFETCH(std::optional<Date>, staleSince);
        QFETCH(QString, resetText);
        UsageSectionModel section;
        section.setWindow(window);
        section.setStaleSince(staleSince);
        QTEST(section.color(), "colour");
        QTEST(section.fraction(), "fraction");
        QCOMPARE(section.showsReset(), !resetText.isEmpty());
        QCOMPARE(section.resetText(), resetText);
        QTEST(section.usedText(), "usedText");
        QTEST(section.spokenText(), "spokenText");
    }

    void relativeTextsRedrawOnTheTimerWhileShown()
    {
        UsageSectionModel section;
        section.setRedrawInterval(5);
        section.setWindow(UsageWindow{30, start.addSeconds(30 * 60)});
        section.setStaleSince(start.addSeconds(-60));
        QCOMPARE(section.resetText(), QStringLiteral("Resets in 30 min"));

        // Not shown: the texts keep the time they were measured at.
        Clock::setNow([] { return start.addSeconds(600); });
        QCOMPARE(section.resetText(), QStringLiteral("Resets in 30 min"));

        // Showing measures at once, then on every tick.
        section.setShown(true);
        QCOMPARE(section.resetText(), QStringLiteral("Resets in 20 min"));
        QCOMPARE(section.usedText(), QStringLiteral("30% Used \u00B7 as of 11 min ago"));
        Clock::setNow([] { return start.addSeconds(1200); });
        QTRY_COMPARE(section.resetText(), QStringLiteral("Resets in 10 min"));
        QCOMPARE(section.usedText(), QStringLiteral("30% Used \u00B7 as of 21 min ago"));

        section.setShown(false);
        QVERIFY(!section.shown());
        Clock::setNow([] { return start.addSeconds(1500); });
        QCOMPARE(section.resetText(), QStringLiteral("Resets in 10 min"));
    }

    void redrawsEveryThirtySecondsByDefault()
    {
        QCOMPARE(UsageSectionModel().redrawInterval(), 30'000);
    }
};

QUOTARING_TEST_MAIN(TestUsageSection)
#include "tst_usagesection.moc"
