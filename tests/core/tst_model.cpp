/*
 * Checks the value types behind an account and their stored JSON form: what is written, what reads
 * back, and which input is refused. Most tests either take a value to JSON and back or feed
 * literal JSON to a reader, then compare, and none depends on another having run. Two rules recur:
 * an absent optional is different from a present but empty one, and a field of the wrong kind
 * makes the whole value unreadable instead of being dropped.
 */
#include "account.h"
#include "accountruntime.h"
#include "storedjson.h"
#include "testhome.h"

#include <QJsonDocument>

class TestModel : public QObject
{
    Q_OBJECT

private:
    // Text that isn't valid JSON gives a null document and so an empty object here. A mistyped row
    // would therefore look like an object with no keys, and a row expecting failure could pass for
    // the wrong reason.
    static QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
    static Account sample()
    {
        return Account{QUuid::fromString(QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3")),
                       QStringLiteral("Work"), QStringLiteral("W"), std::nullopt, std::nullopt};
    }

private slots:
    void accountWithoutOptionalsHasThreeKeys()
    {
        const QJsonObject o = StoredJson::toJson(sample());
        // QJsonObject returns its keys sorted, hence this order. Absent optionals must leave no
        // key at all, not a null.
        QCOMPARE(o.keys(), (QStringList{"badge", "id", "name"}));
        // QUuid's own text form is lower case with braces, so the writer has to convert it to this
        // form.
        QCOMPARE(o.value("id").toString(), QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3"));
        QCOMPARE(StoredJson::accountFromJson(o), sample());
    }

    void accountRoundTripWithOptionals()
    {
        Account a = sample();
        a.configDir = QStringLiteral("/home/u/.claude-work");
        a.chromeProfile = QStringLiteral("Profile 1");
        // One account with both optionals and one with neither share the list, so their order and
        // the absence of fields both have to survive.
        const auto list = StoredJson::decodeAccounts(StoredJson::encodeAccounts({a, sample()}));
        QVERIFY(list);
        QCOMPARE(*list, (QList<Account>{a, sample()}));
    }

    void accountReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("hasConfigDir");
        // The id is in lower case although the writer produces upper case, so every row built on
        // this also shows that reading ignores the case.
        const QByteArray base = R"("id":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","name":"n")";
        QTest::newRow("lower-case id") << "{" + base + R"(,"badge":"b"})" << true << false;
        // A null counts as absent for an optional field; the same null in the required badge makes
        // the account unreadable, as a row below shows.
        QTest::newRow("configDir null") << "{" + base + R"(,"badge":"b","configDir":null})" << true << false;
        QTest::newRow("configDir set") << "{" + base + R"(,"badge":"b","configDir":"/x"})" << true << true;
        QTest::newRow("unknown key ignored") << "{" + base + R"(,"badge":"b","extra":[1]})" << true << false;
        QTest::newRow("badge missing") << "{" + base + "}" << false << false;
        QTest::newRow("badge null") << "{" + base + R"(,"badge":null})" << false << false;
        QTest::newRow("badge number") << "{" + base + R"(,"badge":1})" << false << false;
        QTest::newRow("configDir number") << "{" + base + R"(,"badge":"b","configDir":3})" << false << false;
        QTest::newRow("id not a uuid") << QByteArray(R"({"id":"abc","name":"n","badge":"b"})") << false << false;
        // QUuid::fromString accepts braces by itself, so the reader needs a check of its own to
        // refuse them.
        QTest::newRow("id with braces")
            << QByteArray(R"({"id":"{0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3}","name":"n","badge":"b"})") << false
            << false;
    }

    void accountReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(bool, hasConfigDir);
        const auto account = StoredJson::accountFromJson(parse(json));
        QCOMPARE(account.has_value(), readable);
        if (account)
            QCOMPARE(account->configDir.has_value(), hasConfigDir);
    }

    void oneBadAccountFailsTheList()
    {
        // The first entry is fine and the second lacks id and badge: the list is refused as a
        // whole, not shortened to the good entry.
        QVERIFY(!StoredJson::decodeAccounts(R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","name":"n","badge":"b"},{"name":"x"}])"));
        QVERIFY(!StoredJson::decodeAccounts("{}"));
        QVERIFY(!StoredJson::decodeAccounts("not json"));
        // An empty array is a readable list of no accounts, distinct from the missing value that
        // failure gives.
        QCOMPARE(StoredJson::decodeAccounts("[]")->size(), 0);
    }

    void accountEqualityAndHash()
    {
        Account renamed = sample();
        renamed.name = QStringLiteral("Private");
        QVERIFY(renamed != sample());

        Account composed = sample();
        composed.configDir = QStringLiteral("/home/Jos\u00e9");
        Account decomposed = sample();
        // The same visible path spelled two ways: above with the single character U+00E9, here
        // with e followed by the combining accent U+0301. A plain QString comparison tells them
        // apart, so Account has to compare them in a normalised form, and hash that same form to
        // keep equal accounts in one hash bucket.
        decomposed.configDir = QStringLiteral("/home/Jose\u0301");
        QCOMPARE(composed, decomposed);
        QCOMPARE(qHash(composed), qHash(decomposed));

        Account absent = sample();
        Account empty = sample();
        // The optional now holds a value, although that value is a null QString, so it must not
        // equal an account without configDir.
        empty.configDir = QString();
        QVERIFY(absent != empty);
        QVERIFY(qHash(absent) != qHash(empty));
    }

    void snapshotForm()
    {
        UsageSnapshot s;
        // Utilization may exceed 100 and has to come back as 120, not cut to 100.
        s.fiveHour = UsageWindow{120, Date{100.5}};
        s.sevenDay = UsageWindow{3, std::nullopt};
        // Zero is a real date, not a mark for unset, so it must still be written.
        s.fetchedAt = Date{0};
        const QJsonObject o = StoredJson::toJson(s);
        QCOMPARE(o.value("fetchedAt").toDouble(), 0.0);
        QVERIFY(!o.contains("sevenDayOpus"));
        QVERIFY(!o.value("sevenDay").toObject().contains("resetsAt"));
        const auto back = StoredJson::snapshotFromJson(o);
        QVERIFY(back);
        QCOMPARE(*back, s);
        QCOMPARE(back->fiveHour->utilization, 120.0);
    }

    void snapshotReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // fetchedAt is the one required key. A window may be missing or null, but one that is
        // present needs a numeric utilization, and a bad resetsAt fails the whole snapshot.
        QTest::newRow("only fetchedAt") << QByteArray(R"({"fetchedAt":1})") << true;
        QTest::newRow("integer utilization") << QByteArray(R"({"fetchedAt":1,"fiveHour":{"utilization":5}})") << true;
        QTest::newRow("window null") << QByteArray(R"({"fetchedAt":1,"fiveHour":null})") << true;
        QTest::newRow("no fetchedAt") << QByteArray(R"({"fiveHour":{"utilization":5}})") << false;
        QTest::newRow("utilization text") << QByteArray(R"({"fetchedAt":1,"fiveHour":{"utilization":"5"}})") << false;
        QTest::newRow("window not object") << QByteArray(R"({"fetchedAt":1,"sevenDay":5})") << false;
        QTest::newRow("resetsAt text") << QByteArray(R"({"fetchedAt":1,"sevenDay":{"utilization":1,"resetsAt":"x"}})") << false;
    }

    void snapshotReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(StoredJson::snapshotFromJson(parse(json)).has_value(), readable);
    }

    void profileForm()
    {
        const AccountProfile p{QStringLiteral("a@b.c"), std::nullopt, QStringLiteral("Max 5x")};
        const QJsonObject o = StoredJson::toJson(p);
        QCOMPARE(o.keys(), (QStringList{"email", "plan"}));
        QCOMPARE(StoredJson::profileFromJson(o), p);
        // Every profile field is optional, so an empty object reads as an empty profile instead of
        // failing; only a wrong kind, as below, is refused.
        QCOMPARE(StoredJson::profileFromJson(QJsonObject{}), AccountProfile{});
        QVERIFY(!StoredJson::profileFromJson(parse(R"({"email":7})")));
    }

    void statusEquality()
    {
        using K = AccountStatus::Kind;
        // Equality covers what a status carries, not just its kind: two failures with different
        // messages differ, as do two rate limits with different dates.
        QVERIFY(AccountStatus::failed("a") != AccountStatus::failed("b"));
        QVERIFY(AccountStatus::rateLimited(Date{1}) != AccountStatus::rateLimited(Date{2}));
        QCOMPARE(AccountStatus::rateLimited(Date{1}), AccountStatus::rateLimited(Date{1}));
        QCOMPARE(AccountStatus(K::idle), AccountStatus(K::idle));
        QVERIFY(AccountStatus(K::ok) != AccountStatus(K::loading));
        // An empty message must not make a failure look like idle.
        QVERIFY(AccountStatus::failed("") != AccountStatus(K::idle));
    }

    void newRuntime()
    {
        const AccountRuntime r;
        QCOMPARE(r.status, AccountStatus(AccountStatus::Kind::idle));
        QCOMPARE(r.profileAttempts, 0);
        // Each of these has to start out absent, so that "not known yet" can't be mistaken for a
        // value.
        QVERIFY(!r.snapshot && !r.profile && !r.nextAllowedFetch && !r.pace && !r.profileToken && !r.labelEmail);
        QCOMPARE(r, AccountRuntime{});
        AccountRuntime paced;
        paced.pace = 180;
        QVERIFY(paced != r);
    }

    void datesOutsideTheCalendarStayUsable()
    {
        // Date counts seconds from the start of 2001 in UTC, not from the Unix epoch.
        QCOMPARE(Date{0}.toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        // Far more seconds than QDateTime can represent, in both directions; the conversion must
        // still give a valid date instead of an invalid one.
        QVERIFY(Date::fromUnixSeconds(1e308).toDateTime().isValid());
        QVERIFY(Date::fromUnixSeconds(-1e308).toDateTime().isValid());
        // The half second shows that the round trip keeps fractions.
        QCOMPARE(Date::fromDateTime(Date{12.5}.toDateTime()), Date{12.5});
    }

    void menuChoices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style"); // -1: no case
        QTest::newRow("ringsAndPercent") << "ringsAndPercent" << int(MenuStyle::ringsAndPercent);
        QTest::newRow("text") << "text" << int(MenuStyle::text);
        // Raw values are matched exactly: neither the displayed title nor a padded spelling is
        // accepted.
        QTest::newRow("a title") << "Rings" << -1;
        QTest::newRow("leading space") << " rings" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void menuChoices()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        const auto parsed = MenuChoices::styleFromRawValue(text);
        QCOMPARE(parsed ? int(*parsed) : -1, style);
    }

    void menuChoiceTablesAndJson()
    {
        QStringList titles;
        for (MenuStyle s : MenuChoices::allStyles())
            titles << MenuChoices::title(s);
        // Fixes the order of allStyles() as well as the titles, so adding or moving a style has to
        // be reflected here.
        QCOMPARE(titles, (QStringList{"Rings + %", "Rings", "Compact", "Text"}));
        QCOMPARE(MenuChoices::metricFromRawValue("highest"), MenuMetric::highest);
        QVERIFY(!MenuChoices::metricFromRawValue("Session"));
        QCOMPARE(StoredJson::toJson(MenuMetric::weekly), QJsonValue("weekly"));
        QCOMPARE(StoredJson::styleFromJson(QJsonValue("compact")), MenuStyle::compact);
        QVERIFY(!StoredJson::styleFromJson(QJsonValue(1)));
    }
};

QUOTARING_TEST_MAIN(TestModel)
#include "tst_model.moc"
