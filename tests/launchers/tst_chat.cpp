#include "chat.h"
#include "chromeprofiles.h"
#include "recordingtool.h"
#include "testhome.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>

using Profiles = QList<ChromeProfiles::Profile>;

namespace QTest {
template<>
char *toString(const ChromeProfiles::Profile &profile)
{
    return qstrdup(qPrintable(profile.id + QStringLiteral(": ") + profile.title));
}
}

// Stands in for the default browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestChat : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    std::unique_ptr<QTemporaryDir> m_bin;
    Browser m_browser;

    Account account(const std::optional<QString> &chromeProfile) const
    {
        return Account{QUuid::createUuid(), QStringLiteral("Work"), QStringLiteral("W"), std::nullopt, chromeProfile};
    }

    void writeLocalState(const QByteArray &contents) const
    {
        writeFile(testHome().configHome() + "/google-chrome/Local State", contents);
    }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        testHome().reset();
        QDir(testHome().configHome() + "/google-chrome").removeRecursively();
        m_bin = std::make_unique<QTemporaryDir>();
        qputenv("PATH", m_bin->path().toUtf8());
        m_browser.opened.clear();
    }

    void cleanup() { qputenv("PATH", m_path); }

    void chromeOpensTheProfile_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("used");
        QTest::newRow("stable") << QStringList{"google-chrome-stable", "google-chrome"} << "google-chrome-stable";
        QTest::newRow("plain") << QStringList{"google-chrome"} << "google-chrome";
    }

    void chromeOpensTheProfile()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, used);
        for (const QString &name : installed)
            writeRecordingTool(m_bin->filePath(name), m_bin->filePath(name + ".record"));

        openChat(account(QStringLiteral("Profile 1")));

        std::optional<QStringList> arguments;
        QTRY_VERIFY((arguments = recordedArguments(m_bin->filePath(used + ".record"))).has_value());
        QCOMPARE(*arguments, (QStringList{"--profile-directory=Profile 1", "https://claude.ai/new"}));
        QVERIFY(m_browser.opened.isEmpty());
        if (installed.size() > 1)
            QVERIFY(!recordedArguments(m_bin->filePath(installed.last() + ".record")));
    }

    void defaultBrowserOtherwise_data()
    {
        QTest::addColumn<bool>("chromeInstalled");
        QTest::addColumn<std::optional<QString>>("chromeProfile");
        QTest::newRow("no Chrome") << false << std::optional<QString>("P1");
        QTest::newRow("no profile") << true << std::optional<QString>();
        QTest::newRow("empty profile") << true << std::optional<QString>("");
    }

    void defaultBrowserOtherwise()
    {
        QFETCH(bool, chromeInstalled);
        QFETCH(std::optional<QString>, chromeProfile);
        if (chromeInstalled)
            writeRecordingTool(m_bin->filePath("google-chrome"), m_bin->filePath("chrome.record"));

        openChat(account(chromeProfile));

        QCOMPARE(m_browser.opened, QList<QUrl>{chatNewConversationURL});
        QVERIFY(!recordedArguments(m_bin->filePath("chrome.record")));
    }

    void profiles_data()
    {
        QTest::addColumn<QByteArray>("localState");
        QTest::addColumn<Profiles>("expected");
        QTest::newRow("sorted by title, user name appended")
            << QByteArray(R"({"profile":{"info_cache":{"P2":{"name":"Personal","user_name":"Ann"},"P1":{"name":"Work"}}}})")
            << Profiles{{"P2", "Personal — Ann"}, {"P1", "Work"}};
        QTest::newRow("no name, empty user name")
            << QByteArray(R"({"profile":{"info_cache":{"Default":{"user_name":""},"P3":{"name":7,"user_name":5}}}})")
            << Profiles{{"Default", "Default"}, {"P3", "P3"}};
        QTest::newRow("entry that is not an object")
            << QByteArray(R"({"profile":{"info_cache":{"P1":"x","P2":{"name":"A"}}}})")
            << Profiles{{"P2", "A"}, {"P1", "P1"}};
        QTest::newRow("case-insensitive")
            << QByteArray(R"({"profile":{"info_cache":{"a":{"name":"Beta"},"b":{"name":"alpha"},"c":{"name":"ALPHA"}}}})")
            << Profiles{{"b", "alpha"}, {"c", "ALPHA"}, {"a", "Beta"}};
        QTest::newRow("accents sort with their letter (English)") << QByteArray(R"({"profile":{"info_cache":{"a":{"name":"Zoë"},"b":{"name":"Émile"}}}})")
                                   << Profiles{{"b", "Émile"}, {"a", "Zoë"}};
        QTest::newRow("empty info cache") << QByteArray(R"({"profile":{"info_cache":{}}})") << Profiles{};
        QTest::newRow("not JSON") << QByteArray("{\"profile\":") << Profiles{};
        QTest::newRow("empty file") << QByteArray() << Profiles{};
        QTest::newRow("top level array") << QByteArray(R"([{"profile":{}}])") << Profiles{};
        QTest::newRow("no profile") << QByteArray(R"({"other":{}})") << Profiles{};
        QTest::newRow("profile not an object") << QByteArray(R"({"profile":[]})") << Profiles{};
        QTest::newRow("info cache not an object")
            << QByteArray(R"({"profile":{"info_cache":["P1"]}})") << Profiles{};
    }

    void profiles()
    {
        QFETCH(QByteArray, localState);
        QFETCH(Profiles, expected);
        writeLocalState(localState);
        QCOMPARE(ChromeProfiles::load(), expected);
    }

    void noChromeState() { QVERIFY(ChromeProfiles::load().isEmpty()); }
};

QUOTARING_GUI_TEST_MAIN(TestChat)
#include "tst_chat.moc"
