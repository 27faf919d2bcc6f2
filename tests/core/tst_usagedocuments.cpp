/*
 * Checks how usage and profile JSON turns into reset dates, usage windows, snapshots and account
 * profiles. The tables feed one text or document per row to a parser, and the describe() overloads
 * flatten the optional result into a short string, so a row's expected value is one literal and an
 * absent part shows as a word or a dash. Usage bodies that are no JSON object must come back as
 * decode errors, while profile bodies of that sort give a profile with empty fields. The snapshot
 * test depends on the time, so it pins the clock and cleanup() releases it.
 */
#include "clock.h"
#include "testhome.h"
#include "usageclient.h"

#include <QJsonDocument>

namespace {

QString describe(const std::optional<Date> &date)
{
    // Three decimals keep the milliseconds and round off what lies below: 123456 microseconds come
    // out as .123.
    return date ? QString::number(date->unixSeconds(), 'f', 3) : QStringLiteral("none");
}

QString describe(const std::optional<UsageWindow> &window)
{
    if (!window)
        return QStringLiteral("none");
    return QString::number(window->utilization) + QStringLiteral(" until ") + describe(window->resetsAt);
}

QString describe(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("-");
}

QJsonObject object(const QByteArray &json)
{
    // Text that does not parse gives a null document, whose object() is empty. A typo in a
    // parseWindow row would thus look like a missing key and still match an expected "none".
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestUsageDocuments : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each table row, also when a failed check has returned
    // early, so a pinned clock does not reach the next test.
    void cleanup() { Clock::reset(); }

    void parseResetDate_data()
    {
        QTest::addColumn<QString>("text"); // a null text stands for an absent one
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QString() << "none";
        QTest::newRow("empty") << "" << "none";
        QTest::newRow("whole seconds, Z") << "2025-01-02T03:04:05Z" << "1735787045.000";
        QTest::newRow("fraction, Z") << "2025-01-02T03:04:05.250Z" << "1735787045.250";
        // The offset is taken off to reach UTC: 03:04:05+02:00 is 01:04:05Z, 7200 seconds less
        // than the first date above. The -05:30 of the next row adds 19800 instead.
        QTest::newRow("positive offset") << "2025-01-02T03:04:05+02:00" << "1735779845.000";
        QTest::newRow("microseconds, negative offset") << "2025-01-02T03:04:05.123456-05:30" << "1735806845.123";
        QTest::newRow("fraction too long, read without it") << "2025-01-02T03:04:05.123456789012Z" << "1735787045.000";
        // Without the .5 the rest reads 03:04:05, a valid time, although the fraction stood after
        // the minutes.
        QTest::newRow("fraction misplaced, read without it") << "2025-01-02T03:04.5:05Z" << "1735787045.000";
        // A full stop with no digit after it does not count as a fraction to leave out, so the
        // whole text stays invalid.
        QTest::newRow("full stop without digits") << "2025-01-02T03:04:05.Z" << "none";
        QTest::newRow("no zone") << "2025-01-02T03:04:05" << "none";
        QTest::newRow("space for T") << "2025-01-02 03:04:05Z" << "none";
        QTest::newRow("month 13") << "2025-13-02T03:04:05Z" << "none";
        QTest::newRow("30 February") << "2025-02-30T03:04:05Z" << "none";
        QTest::newRow("hour 24") << "2025-01-02T24:00:00Z" << "none";
        QTest::newRow("no date") << "next Tuesday" << "none";
    }

    void parseResetDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Tests isNull and not isEmpty: a text that is empty but not null has to reach the parser
        // as a present one.
        const std::optional<QString> input = text.isNull() ? std::nullopt : std::optional(text);
        // The leading :: is needed because this slot has the parser's name and hides it inside the
        // class.
        QCOMPARE(describe(::parseResetDate(input)), expected);
    }

    void parseWindow_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("utilization and reset")
            << QByteArray(R"({"w":{"utilization":42.5,"resets_at":"2025-01-02T03:04:05Z"}})")
            << "42.5 until 1735787045.000";
        QTest::newRow("no reset time") << QByteArray(R"({"w":{"utilization":50}})") << "50 until none";
        QTest::newRow("reset time null") << QByteArray(R"({"w":{"utilization":50,"resets_at":null}})") << "50 until none";
        QTest::newRow("reset time a number") << QByteArray(R"({"w":{"utilization":50,"resets_at":1}})") << "50 until none";
        QTest::newRow("unreadable reset time keeps the window")
            << QByteArray(R"({"w":{"utilization":50,"resets_at":"soon"}})") << "50 until none";
        // JSON booleans are taken as numbers, but a string of digits is not, as a row further down
        // shows.
        QTest::newRow("true counts as 1") << QByteArray(R"({"w":{"utilization":true}})") << "1 until none";
        QTest::newRow("false counts as 0") << QByteArray(R"({"w":{"utilization":false}})") << "0 until none";
        QTest::newRow("over 100 kept as is") << QByteArray(R"({"w":{"utilization":130}})") << "130 until none";
        QTest::newRow("utilization a string of digits") << QByteArray(R"({"w":{"utilization":"50"}})") << "none";
        QTest::newRow("utilization null") << QByteArray(R"({"w":{"utilization":null}})") << "none";
        QTest::newRow("no utilization") << QByteArray(R"({"w":{"resets_at":"2025-01-02T03:04:05Z"}})") << "none";
        QTest::newRow("window null") << QByteArray(R"({"w":null})") << "none";
        QTest::newRow("window an array") << QByteArray(R"({"w":[{"utilization":50}]})") << "none";
        QTest::newRow("window a number") << QByteArray(R"({"w":50})") << "none";
        QTest::newRow("key missing") << QByteArray(R"({"other":{"utilization":50}})") << "none";
    }

    void parseWindow()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        QCOMPARE(describe(::parseWindow(QStringLiteral("w"), object(document))), expected);
    }

    void usageDocumentReadsItsFourWindowsFetchedNow()
    {
        // Set before parsing, because the fetch time comes from Clock; the document holds none.
        Clock::setNow([] { return Date{800000000}; });
        const auto result = parseUsageDocument(R"({
            "five_hour": {"utilization": 12, "resets_at": "2025-01-02T03:04:05Z"},
            "seven_day": {"utilization": 34.5, "resets_at": null},
            "seven_day_opus": null,
            "seven_day_sonnet": {"utilization": 7},
            "extra_usage": {"utilization": 99}
        })");
        // QVERIFY leaves the function when it fails, so value() is reached only with a result that
        // holds a snapshot.
        QVERIFY(result);
        const UsageSnapshot &snapshot = result.value();
        QCOMPARE(describe(snapshot.fiveHour), QStringLiteral("12 until 1735787045.000"));
        QCOMPARE(describe(snapshot.sevenDay), QStringLiteral("34.5 until none"));
        QCOMPARE(describe(snapshot.sevenDayOpus), QStringLiteral("none"));
        QCOMPARE(describe(snapshot.sevenDaySonnet), QStringLiteral("7 until none"));
        QCOMPARE(snapshot.fetchedAt, Date{800000000});
    }

    // An object without any known key is a success: missing windows are no decode error.
    void usageDocumentWithoutWindowsIsAnEmptySnapshot()
    {
        const auto result = parseUsageDocument("{}");
        QVERIFY(result);
        QVERIFY(!result.value().fiveHour && !result.value().sevenDay);
        QVERIFY(!result.value().sevenDayOpus && !result.value().sevenDaySonnet);
    }

    void hugeUsageDocumentIsRead()
    {
        // About 4 MB of another key stand before five_hour, so a size limit or a body cut short
        // would lose the window.
        const QByteArray padding = "\"pad\":\"" + QByteArray(4'000'000, 'x') + "\",";
        const auto result = parseUsageDocument("{" + padding + R"("five_hour":{"utilization":3}})");
        QVERIFY(result);
        QCOMPARE(describe(result.value().fiveHour), QStringLiteral("3 until none"));
    }

    void usageDocumentThatIsNoObjectFails_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("<html>busy</html>");
        QTest::newRow("array") << QByteArray(R"([{"five_hour":{"utilization":1}}])");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("string") << QByteArray(R"("five_hour")");
        // Valid JSON of 4,000,003 bytes: the last 1 follows the final comma, so the array at the
        // top level is what makes it fail, not its syntax.
        QTest::newRow("huge array") << "[" + QByteArray("1,").repeated(2'000'000) + "1]";
        // One closing brace short. The window inside is complete, yet the document must fail as a
        // whole.
        QTest::newRow("truncated object") << QByteArray(R"({"five_hour":{"utilization":1})");
    }

    void usageDocumentThatIsNoObjectFails()
    {
        QFETCH(QByteArray, body);
        const auto result = parseUsageDocument(body);
        QVERIFY(!result);
        QVERIFY(result.error().kind == UsageError::Kind::decode);
    }

    void parseProfile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // "email | organization", "-" for absent
        QTest::newRow("both addresses: the first wins")
            << QByteArray(R"({"account":{"email_address":"a@x.io","email":"b@x.io"},"organization":{"name":"Acme"}})")
            << "a@x.io | Acme";
        // A null under the first key does not end the search: the second key is still read.
        QTest::newRow("email_address null, email a string")
            << QByteArray(R"({"account":{"email_address":null,"email":"b@x.io"}})") << "b@x.io | -";
        QTest::newRow("email_address a number") << QByteArray(R"({"account":{"email_address":3}})") << "- | -";
        QTest::newRow("organization a string")
            << QByteArray(R"({"account":{"email":"b@x.io"},"organization":"Acme"})") << "b@x.io | -";
        QTest::newRow("organization name a number") << QByteArray(R"({"organization":{"name":1}})") << "- | -";
        QTest::newRow("account an array") << QByteArray(R"({"account":[{"email":"b@x.io"}]})") << "- | -";
        QTest::newRow("top level array") << QByteArray(R"([{"account":{"email":"b@x.io"}}])") << "- | -";
        QTest::newRow("not json") << QByteArray("nope") << "- | -";
        QTest::newRow("empty") << QByteArray() << "- | -";
    }

    void parseProfile()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const AccountProfile profile = ::parseProfile(body);
        QCOMPARE(describe(profile.email) + QStringLiteral(" | ") + describe(profile.organization), expected);
        // No row holds a plan, and the parser must not derive one from the other fields.
        QVERIFY(!profile.plan);
    }
};

QUOTARING_TEST_MAIN(TestUsageDocuments)
#include "tst_usagedocuments.moc"
