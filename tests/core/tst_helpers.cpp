#include "labelemail.h"
#include "paths.h"
#include "settings.h"
#include "testhome.h"
#include "testpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    // One table for the app and the editor switcher, whose tests read it too.
    void normalizedPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        const QJsonObject table =
            QJsonDocument::fromJson(readFile(TestPaths::fixturesDir() + "/paths/normalizedpath.json")).object();
        const QString home = table.value("home").toString();
        const QJsonArray cases = table.value("cases").toArray();
        QVERIFY(cases.size() > 20);
        for (const QJsonValue &row : cases) {
            const QJsonArray fields = row.toArray();
            QTest::newRow(qPrintable(fields.at(0).toString()))
                << fields.at(1).toString() << home << fields.at(2).toString();
        }
    }

    void normalizedPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QCOMPARE(::normalizedPath(input, home), expected);
        QCOMPARE(::normalizedPath(expected, home), expected);
    }

    // What a folder's setting chooses; the editor switcher's tests read this table too.
    void chosenProfileFolder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("home");
        QTest::addColumn<std::optional<QString>>("expected");
        const QJsonObject table =
            QJsonDocument::fromJson(readFile(TestPaths::fixturesDir() + "/paths/configdirsetting.json")).object();
        const QString home = table.value("home").toString();
        const QJsonArray cases = table.value("cases").toArray();
        QVERIFY(!cases.isEmpty());
        for (const QJsonValue &row : cases) {
            const QJsonArray fields = row.toArray();
            const QJsonValue expected = fields.at(2);
            QTest::newRow(qPrintable(fields.at(0).toString()))
                << fields.at(1).toString() << home
                << (expected.isNull() ? std::nullopt : std::optional(expected.toString()));
        }
    }

    void chosenProfileFolder()
    {
        QFETCH(QString, text);
        QFETCH(QString, home);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(::chosenProfileFolder(text, home), expected);
    }

    void normalizedPathExpandsTheUsersHome()
    {
        QCOMPARE(::normalizedPath(" ~/.claude-work/./ "), QDir::homePath() + "/.claude-work");
    }

    // Two spellings of one folder, and a link to it, are one profile folder;
    // folders that do not exist compare by their text.
    void sameProfileFolder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString home = QDir::homePath();
        QTest::newRow("doubled slash") << home + "//.claude-work" << home + "/.claude-work" << true;
        QTest::newRow("a space is part of the name") << home + "/.claude-work " << home + "/.claude-work" << false;
        QTest::newRow("trailing dot") << home + "/.claude-work/." << home + "/.claude-work" << true;
        QTest::newRow("dot dot") << home + "/../" + QFileInfo(home).fileName() + "/.claude-work"
                                 << home + "/.claude-work" << true;
        QTest::newRow("canonically equivalent") << "/x/café" << "/x/café" << true;
        QTest::newRow("link to the folder") << home + "/link-to-work" << home + "/.claude-work" << true;
        QTest::newRow("link to a link") << home + "/link-to-link" << home + "/.claude-work" << true;
        QTest::newRow("other folder") << home + "/.claude-home" << home + "/.claude-work" << false;
        QTest::newRow("missing folders by text") << home + "/.claude-a" << home + "/.claude-b" << false;
        QTest::newRow("dangling link") << home + "/dangling" << home + "/.claude-gone" << false;
    }

    void sameProfileFolder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString home = QDir::homePath();
        QVERIFY(QDir().mkpath(home + "/.claude-work"));
        QVERIFY(QDir().mkpath(home + "/.claude-home"));
        QVERIFY(QFile::link(home + "/.claude-work", home + "/link-to-work"));
        QVERIFY(QFile::link(home + "/link-to-work", home + "/link-to-link"));
        QVERIFY(QFile::link(home + "/.claude-gone", home + "/dangling"));
        QCOMPARE(::sameProfileFolder(a, b), same);
        QCOMPARE(::sameProfileFolder(b, a), same);
        QCOMPARE(::sameProfileFolder(std::optional(a), std::optional(b)), same);
        QVERIFY(!::sameProfileFolder(std::optional(a), std::nullopt));
        QVERIFY(::sameProfileFolder(std::optional<QString>(), std::nullopt));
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
