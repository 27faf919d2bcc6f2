#include "labelemail.h"
#include "paths.h"
#include "settings.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void normalizedPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("tilde slash folder, spaces, newline") << " \n~/work/ \n" << home + "/work";
        QTest::newRow("tilde") << "~" << home;
        QTest::newRow("tilde slash") << "~/" << home;
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("three slashes") << "///" << "/";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("other user") << "~bob/x" << "~bob/x";
        QTest::newRow("relative with trailing slash") << "a/b/" << "a/b";
        QTest::newRow("absolute unchanged") << "/opt/x" << "/opt/x";
        QTest::newRow("tilde in the middle") << "/a/~/b" << "/a/~/b";
    }

    void normalizedPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::normalizedPath(input), expected);
    }

    void homeAbbreviation()
    {
        const QString home = QDir::homePath();
        QCOMPARE(homeAbbreviated(home + "/.claude-work"), QStringLiteral("~/.claude-work"));
        QCOMPARE(homeAbbreviated("/opt/x"), QStringLiteral("/opt/x"));
        QCOMPARE(homeAbbreviated(home), QStringLiteral("~"));
        // By whole folders: "~2/x" would be another user's home in a shell.
        QCOMPARE(homeAbbreviated(home + "2/x"), home + "2/x");
    }

    void appSupportIsCreatedUnderTheDataFolder()
    {
        const QString folder = appSupportDirectory();
        QCOMPARE(folder, testHome().dataHome() + "/Quotaring");
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(appSupportDirectory(), folder);
    }

    void labelEmail_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected"); // empty: nothing
        QTest::newRow("present") << QByteArray(R"({"oauthAccount":{"emailAddress":"a@b.c"},"x":1})") << "a@b.c";
        QTest::newRow("no emailAddress") << QByteArray(R"({"oauthAccount":{}})") << "";
        QTest::newRow("emailAddress number") << QByteArray(R"({"oauthAccount":{"emailAddress":1}})") << "";
        QTest::newRow("oauthAccount string") << QByteArray(R"({"oauthAccount":"a@b.c"})") << "";
        QTest::newRow("top level array") << QByteArray(R"([{"oauthAccount":{"emailAddress":"a@b.c"}}])") << "";
        QTest::newRow("not json") << QByteArray("{oauthAccount") << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }

    void labelEmail()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        const QString folder = testHome().home() + "/.claude-work";
        writeFile(folder + "/.claude.json", contents);
        const auto email = readLabelEmail(folder);
        QCOMPARE(email.value_or(QString()), expected);
        QCOMPARE(email.has_value(), !expected.isEmpty());
    }

    void labelEmailFromTheLegacyFile_data()
    {
        QTest::addColumn<QString>("profile");   // empty: the default profile
        QTest::addColumn<QStringList>("files"); // home-relative path, then its contents
        QTest::addColumn<QString>("expected");  // empty: nothing
        const QString legacy = R"({"oauthAccount":{"emailAddress":"legacy@x"}})";
        const QString current = R"({"oauthAccount":{"emailAddress":"current@x"}})";
        QTest::newRow("profile folder: .config.json wins")
            << ".claude-work" << QStringList{".claude-work/.config.json", legacy, ".claude-work/.claude.json", current}
            << "legacy@x";
        QTest::newRow("profile folder: .config.json alone")
            << ".claude-work" << QStringList{".claude-work/.config.json", legacy} << "legacy@x";
        QTest::newRow("profile folder: a broken .config.json is still the one read")
            << ".claude-work" << QStringList{".claude-work/.config.json", "{", ".claude-work/.claude.json", current}
            << "";
        QTest::newRow("default profile: ~/.claude/.config.json wins")
            << "" << QStringList{".claude/.config.json", legacy, ".claude.json", current} << "legacy@x";
        QTest::newRow("default profile: ~/.config.json is not its folder")
            << "" << QStringList{".config.json", legacy, ".claude.json", current} << "current@x";
    }

    void labelEmailFromTheLegacyFile()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        const QString home = testHome().home();
        for (qsizetype i = 0; i + 1 < files.size(); i += 2)
            writeFile(home + "/" + files[i], files[i + 1].toUtf8());
        const auto email = readLabelEmail(profile.isEmpty() ? std::nullopt : std::optional(home + "/" + profile));
        QCOMPARE(email.value_or(QString()), expected);
    }

    void labelEmailOfTheDefaultProfileIsInTheHomeFolder()
    {
        writeFile(testHome().home() + "/.claude/.claude.json", R"({"oauthAccount":{"emailAddress":"inner@x"}})");
        QVERIFY(!readLabelEmail(std::nullopt));
        writeFile(testHome().home() + "/.claude.json", R"({"oauthAccount":{"emailAddress":"home@x"}})");
        QCOMPARE(readLabelEmail(std::nullopt), QStringLiteral("home@x"));
        QVERIFY(!readLabelEmail(testHome().home() + "/missing"));
    }
};

QUOTARING_TEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
