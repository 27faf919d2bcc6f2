/*
 * Drives DayStart over a FakeStore and the settings file in the test home, which init() resets
 * before each test or row. Stored values are written before the object is built, since the tests
 * expect it to hold them from the start; the later tests go the other way, assigning properties
 * and reading back what reached the settings. The selection tests rest on one rule: an empty set
 * of account ids stands for all accounts, so a full choice is folded back to the empty set and the
 * last chosen account cannot be dropped. No greeting is sent here.
 */
#include "daystart.h"
#include "daystartkeys.h"
#include "fakestore.h"
#include "settingsdate.h"
#include "testhome.h"

#include <QMetaProperty>
#include <QSignalSpy>

namespace {

// Turns badge letters into ids: "AX" over accounts A, B and X gives the ids of A and X. The match
// is a substring search, so it suits the one-letter badges used here. No letters give the empty
// set, which DayStart reads as all accounts.
QSet<QUuid> idsOf(const QList<Account> &accounts, const QString &badges)
{
    QSet<QUuid> ids;
    for (const Account &account : accounts) {
        if (badges.contains(account.badge))
            ids.insert(account.id);
    }
    return ids;
}

void writeDefaults(const QByteArray &json)
{
    // Raw JSON at the path Settings itself names lets a row store a value of the wrong kind. Call
    // it before building the DayStart under test.
    writeFile(Settings().fileName(), json);
}

}

class TestDayStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void loadsStoredValues()
    {
        // showLocation has no dayStart prefix, unlike the other keys. The account id is in lower
        // case here and in upper case in the check below; QUuid compares by value, so both are the
        // same id.
        writeDefaults(R"({
            "dayStart.enabled": true, "dayStart.minutes": 450, "dayStart.weekdaysOnly": false,
            "dayStart.message": "Hi", "showLocation": false,
            "dayStart.accounts": ["0b4e7f63-8f57-4a3c-9d0f-1a2b3c4d5e6f", "not a uuid"],
            "dayStart.lastRun": {"$date": 794390400.5}, "dayStart.lastResult": "W ✓",
            "dayStart.wakeSpec": "MTWRF 06:58:00"})");
        FakeStore store;
        const DayStart dayStart(store.seam());
        QCOMPARE(dayStart.enabled(), true);
        QCOMPARE(dayStart.minutes(), 450);
        QCOMPARE(dayStart.weekdaysOnly(), false);
        QCOMPARE(dayStart.message(), QStringLiteral("Hi"));
        QCOMPARE(dayStart.showLocation(), false);
        // The entry that is no uuid is dropped and does not become a null id in the set. The store
        // holds no accounts, so loading does not filter the ids by known ones either.
        QCOMPARE(dayStart.accountIDs(), QSet<QUuid>{QUuid("0B4E7F63-8F57-4A3C-9D0F-1A2B3C4D5E6F")});
        QCOMPARE(dayStart.lastRun(), Date{794390400.5});
        QCOMPARE(dayStart.lastResult().value_or(QString()), QStringLiteral("W ✓"));
        QCOMPARE(dayStart.wakeSpec().value_or(QString()), QStringLiteral("MTWRF 06:58:00"));
    }

    void startsWithDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nothing stored") << QByteArray("{}");
        // A stored value of another kind counts as absent.
        QTest::newRow("enabled as text") << QByteArray(R"({"dayStart.enabled": "true"})");
        // The stored value differs from the default, so a lenient conversion would show: the text
        // 450 read as a number would fail against 420.
        QTest::newRow("minutes as text") << QByteArray(R"({"dayStart.minutes": "450"})");
        QTest::newRow("minutes as fraction") << QByteArray(R"({"dayStart.minutes": 450.5})");
        QTest::newRow("weekdays as number") << QByteArray(R"({"dayStart.weekdaysOnly": 0})");
        QTest::newRow("message as number") << QByteArray(R"({"dayStart.message": 5})");
        QTest::newRow("accounts as text") << QByteArray(R"({"dayStart.accounts": "0B4E7F63-8F57-4A3C-9D0F-1A2B3C4D5E6F"})");
        QTest::newRow("showLocation as text") << QByteArray(R"({"showLocation": "no"})");
        QTest::newRow("lastRun as number") << QByteArray(R"({"dayStart.lastRun": 794390400})");
        QTest::newRow("lastRun as text") << QByteArray(R"({"dayStart.lastRun": "2026-03-05"})");
        QTest::newRow("lastResult as list") << QByteArray(R"({"dayStart.lastResult": ["W ✓"]})");
        QTest::newRow("wakeSpec as bool") << QByteArray(R"({"dayStart.wakeSpec": true})");
    }

    void startsWithDefaults()
    {
        QFETCH(QByteArray, json);
        writeDefaults(json);
        // Taken before DayStart exists, to be compared with the keys at the end of the test.
        const QStringList stored = Settings().keys();
        FakeStore store;
        const DayStart dayStart(store.seam());
        QCOMPARE(dayStart.enabled(), false);
        QCOMPARE(dayStart.minutes(), 420);
        QCOMPARE(dayStart.weekdaysOnly(), true);
        QCOMPARE(dayStart.message(), QStringLiteral("Good morning Claude"));
        QVERIFY(dayStart.accountIDs().isEmpty());
        QCOMPARE(dayStart.showLocation(), true);
        QVERIFY(!dayStart.wakeSpec());
        QVERIFY(!dayStart.wakeError());
        QVERIFY(!dayStart.isSending());
        QVERIFY(!dayStart.lastRun());
        QVERIFY(!dayStart.lastResult());
        // Loading writes nothing back.
        QCOMPARE(Settings().keys(), stored);
    }

    void everyAssignmentWrites_data()
    {
        const QUuid id("0b4e7f63-8f57-4a3c-9d0f-1a2b3c4d5e6f");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        // The values are the defaults: an unchanged value is written all the same.
        QTest::newRow("enabled") << QByteArray("enabled") << QVariant(false) << DayStartKeys::enabled << QVariant(false);
        QTest::newRow("minutes") << QByteArray("minutes") << QVariant(qint64(420)) << DayStartKeys::minutes
                                 << QVariant(qint64(420));
        QTest::newRow("weekdaysOnly") << QByteArray("weekdaysOnly") << QVariant(true) << DayStartKeys::weekdaysOnly
                                      << QVariant(true);
        QTest::newRow("message") << QByteArray("message") << QVariant(QStringLiteral("Good morning Claude"))
                                 << DayStartKeys::message << QVariant(QStringLiteral("Good morning Claude"));
        QTest::newRow("showLocation") << QByteArray("showLocation") << QVariant(true) << DayStartKeys::showLocation
                                      << QVariant(true);
        // The id above is parsed from lower case, yet the settings must hold upper case without
        // braces.
        QTest::newRow("accountIDs, upper case") << QByteArray("accountIDs") << QVariant::fromValue(QSet<QUuid>{id})
                                                << DayStartKeys::accounts
                                                << QVariant(QStringList{"0B4E7F63-8F57-4A3C-9D0F-1A2B3C4D5E6F"});
        // All accounts are stored as an empty list under the key.
        QTest::newRow("accountIDs, all") << QByteArray("accountIDs") << QVariant::fromValue(QSet<QUuid>())
                                         << DayStartKeys::accounts << QVariant(QStringList());
    }

    void everyAssignmentWrites()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        FakeStore store;
        DayStart dayStart(store.seam());
        // Going through the meta-object lets one test body serve every row. A name that is no
        // property gives index -1 and an invalid QMetaProperty, whose write() returns false.
        const QMetaProperty meta = dayStart.metaObject()->property(dayStart.metaObject()->indexOfProperty(property));
        QSignalSpy changed(&dayStart, meta.notifySignal());
        QVERIFY(meta.write(&dayStart, value));
        // Exactly one signal, although the object already held this value: the setters do not skip
        // an unchanged assignment.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(meta.read(&dayStart), value);
        QCOMPARE(Settings().rawValue(key), stored);
    }

    void switchingOffLeavesTheScheduleAndTheDay()
    {
        writeDefaults(R"({"dayStart.enabled": true, "dayStart.wakeSpec": "MTWRF 06:58:00",
                          "dayStart.lastFiredDay": "2026-3-5"})");
        FakeStore store;
        DayStart dayStart(store.seam());
        dayStart.setEnabled(false);
        // Opened after the change, so the checks read what is stored and not what DayStart holds
        // in memory.
        const Settings settings;
        QCOMPARE(settings.stringValue(DayStartKeys::wakeSpec), QStringLiteral("MTWRF 06:58:00"));
        QCOMPARE(settings.stringValue(DayStartKeys::lastFiredDay), QStringLiteral("2026-3-5"));
    }

    void selection_data()
    {
        QTest::addColumn<QString>("accounts"); // badges in store order
        QTest::addColumn<QString>("chosen");   // badges; X is an account removed since
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchoose one of all") << "AB" << "" << "A" << false << "B" << true;
        // B is chosen and A joins it, which covers the whole store, so the set becomes empty again
        // and will include accounts added later.
        QTest::newRow("choosing the rest back means all") << "AB" << "B" << "A" << true << "" << true;
        QTest::newRow("add one more") << "ABC" << "A" << "B" << true << "AB" << true;
        // Dropping A would leave the empty set, which means all accounts, so the call changes and
        // writes nothing.
        QTest::newRow("the last chosen stays") << "ABC" << "A" << "A" << false << "A" << false;
        QTest::newRow("the only account stays") << "A" << "" << "A" << false << "" << false;
        // A and B cover the store, but the id of X is still in the set, so it is not folded to the
        // empty one.
        QTest::newRow("a removed account keeps the set partial") << "AB" << "AX" << "B" << true << "ABX" << true;
    }

    void selection()
    {
        QFETCH(QString, accounts);
        QFETCH(QString, chosen);
        QFETCH(QString, badge);
        QFETCH(bool, on);
        QFETCH(QString, expected);
        QFETCH(bool, written);
        FakeStore store;
        for (const QChar b : accounts)
            store.accounts.append(FakeStore::account(b));
        // X is known to the test so that its id can be chosen and expected, but it is not put in
        // the store.
        const Account removed = FakeStore::account(QStringLiteral("X"));
        QList<Account> known = store.accounts;
        known.append(removed);

        DayStart dayStart(store.seam());
        dayStart.setAccountIDs(idsOf(known, chosen));
        // setAccountIDs has just written this key. With it removed, its presence later tells
        // whether setSelected wrote.
        Settings().remove(DayStartKeys::accounts);

        // The badge has to name a known account, or begin() would have nothing to point at. The
        // temporary set lives until the call has ended.
        dayStart.setSelected(*idsOf(known, badge).begin(), on);
        QCOMPARE(dayStart.accountIDs(), idsOf(known, expected));
        QCOMPARE(Settings().contains(DayStartKeys::accounts), written);
        // An empty expectation means all, so each account in the store must then count as
        // selected.
        for (const Account &account : std::as_const(store.accounts))
            QCOMPARE(dayStart.isSelected(account.id), expected.isEmpty() || expected.contains(account.badge));
    }

    void targetsFollowTheStoreOrder()
    {
        FakeStore store;
        for (const QChar b : QStringLiteral("ABC"))
            store.accounts.append(FakeStore::account(b));
        DayStart dayStart(store.seam());
        QCOMPARE(dayStart.targetAccounts(), store.accounts);

        // The ids are given as C, an unknown one, A. A set has no order of its own, so the result
        // takes the store's: A, then C, with the unknown id left out.
        dayStart.setAccountIDs({store.accounts[2].id, QUuid::createUuid(), store.accounts[0].id});
        QCOMPARE(dayStart.targetAccounts(), (QList<Account>{store.accounts[0], store.accounts[2]}));
    }
};

QUOTARING_TEST_MAIN(TestDayStart)
#include "tst_daystart.moc"
