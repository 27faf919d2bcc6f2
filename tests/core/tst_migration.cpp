/*
 * Runs migrateFromPreviousProduct() over settings and a usage cache laid down as the previous
 * edition's, then checks what reached the current ones. Each test starts from testHome().reset(),
 * because they all use the same two cache paths and the same settings on disk. A test first lays
 * down the old state, adds whatever new state should already be there, migrates, and reads the
 * result back through a fresh Settings.
 */
#include "migration.h"
#include "paths.h"
#include "settings.h"
#include "testhome.h"

#include <QFileInfo>

class TestMigration : public QObject
{
    Q_OBJECT

private:
    static QString previousCache() { return testHome().dataHome() + "/Gaugelet/usage-cache.json"; }
    static QString ownCache() { return testHome().dataHome() + "/Quotaring/usage-cache.json"; }

    static void makePreviousEdition()
    {
        Settings previous = Settings::previousEdition();
        previous.setData("accounts.v1", R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","name":"n","badge":"b"}])");
        previous.setString("menuStyle", "compact");
        // These two keys must stay behind, while the data, string and integer values around them
        // must arrive with their kinds intact.
        previous.setBool("NSWindowFrame", true);
        previous.setBool("AppleLanguages", true);
        previous.setInt("dayStart.minutes", 450);
        previous.sync();
        writeFile(previousCache(), "{\"old\":1}");
    }

private slots:
    void init() { testHome().reset(); }

    void copiesEverythingButSystemKeys()
    {
        makePreviousEdition();
        migrateFromPreviousProduct();
        const Settings s;
        QCOMPARE(s.boolValue("migratedFromGaugelet"), true);
        QVERIFY(s.dataValue("accounts.v1"));
        QCOMPARE(s.stringValue("menuStyle"), QStringLiteral("compact"));
        QCOMPARE(s.intValue("dayStart.minutes"), 450);
        QVERIFY(!s.contains("NSWindowFrame"));
        QVERIFY(!s.contains("AppleLanguages"));
        QCOMPARE(readFile(ownCache()), QByteArray("{\"old\":1}"));
    }

    void keepsAnExistingUsageCache()
    {
        makePreviousEdition();
        // The cache and the settings are decided separately: a cache already in place wins, yet
        // menuStyle is still copied.
        writeFile(ownCache(), "{\"mine\":1}");
        migrateFromPreviousProduct();
        QCOMPARE(readFile(ownCache()), QByteArray("{\"mine\":1}"));
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("compact"));
    }

    void runsOnlyOnce()
    {
        // With nothing to copy, the first run still sets the flag, so old state that turns up
        // later is ignored.
        migrateFromPreviousProduct();
        QCOMPARE(Settings().boolValue("migratedFromGaugelet"), true);
        makePreviousEdition();
        migrateFromPreviousProduct();
        QVERIFY(!Settings().contains("menuStyle"));
        QVERIFY(!QFileInfo::exists(ownCache()));
    }

    void ownAccountListStopsIt()
    {
        makePreviousEdition();
        // The key's presence is enough, even with an empty value: neither settings nor cache is
        // copied, but the flag is set.
        Settings().setData("accounts.v1", QByteArray());
        migrateFromPreviousProduct();
        const Settings s;
        QCOMPARE(s.boolValue("migratedFromGaugelet"), true);
        QVERIFY(!s.contains("menuStyle"));
        QVERIFY(!QFileInfo::exists(ownCache()));
    }

    void noPreviousDomainCopiesNothing()
    {
        // Only the old cache exists here; without old settings beside it, it isn't copied.
        writeFile(previousCache(), "{\"old\":1}");
        migrateFromPreviousProduct();
        QCOMPARE(Settings().boolValue("migratedFromGaugelet"), true);
        QVERIFY(!QFileInfo::exists(ownCache()));
    }

    void missingPreviousCacheIsIgnored()
    {
        makePreviousEdition();
        QFile::remove(previousCache());
        migrateFromPreviousProduct();
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("compact"));
        QVERIFY(!QFileInfo::exists(ownCache()));
    }
};

QUOTARING_TEST_MAIN(TestMigration)
#include "tst_migration.moc"
