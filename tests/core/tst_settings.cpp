#include "settings.h"
#include "testhome.h"

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void valuesKeepTheirKindAcrossARestart()
    {
        {
            Settings s;
            s.setBool("b", true);
            s.setInt("i", 420);
            s.setDouble("d", 1.5);
            s.setString("s", "true");
            s.setData("data", QByteArray());
            s.setStringList("list", {"one"});
            s.setStringList("empty", {});
            s.sync();
        }
        // Read back from the bytes on disk, as on the next launch.
        const QByteArray onDisk = readFile(Settings().fileName());
        testHome().reset();
        writeFile(Settings().fileName(), onDisk);
        Settings s;
        QCOMPARE(s.boolValue("b"), true);
        QCOMPARE(s.intValue("i"), 420);
        QCOMPARE(s.doubleValue("d"), 1.5);
        QCOMPARE(s.doubleValue("i"), 420.0);
        QCOMPARE(s.stringValue("s"), QStringLiteral("true"));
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
        QVERIFY(s.contains("k"));
    }

    void aBrokenFileReadsAsEmpty()
    {
        writeFile(Settings().fileName(), "{not json");
        const Settings s;
        QVERIFY(s.keys().isEmpty());
    }
};

QUOTARING_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
