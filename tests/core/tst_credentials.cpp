/*
 * Checks how a login is looked up through the Keychain command line tool and in a credentials
 * file, and which source wins when both or neither can answer. A test installs a shell script in
 * place of the tool, writes a file where credentialsFilePath() points, or does both, and then
 * calls the function under test. The result is compared with the expected token or error, and
 * several tests also compare the arguments the script logged. The script and the file must be in
 * place before the call, and init() resets the home folder and the tool overrides, which the tests
 * share.
 */
#include "credentials.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QDir>
#include <QtConcurrent>

using Kind = CredentialError::Kind;

// The _data() tables use this type as a column, and QTest keeps column values through the
// meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The expiry is in milliseconds; keychainLoginIsReadWhole() expects it back in seconds.
const QByteArray loginDocument = R"({"claudeAiOauth":{"accessToken":"keychain-token","expiresAt":1700000000000,
    "subscriptionType":"pro"}})";
const QByteArray fileDocument = R"({"claudeAiOauth":{"accessToken":"file-token"}})";

QString workFolder() { return QDir::homePath() + "/.claude-work"; }

// A stand-in for the Keychain tool: records its arguments, prints the chosen
// bytes on each stream and exits with the chosen status.
void fakeKeychainTool(int status, const QByteArray &out, const QByteArray &err = {})
{
    // The script refers to this folder between single quotes, so the path must not contain one.
    const QString dir = testHome().home() + "/fake";
    writeFile(dir + "/out", out);
    writeFile(dir + "/err", err);
    // The output bytes stay in files and go through cat because a shell script cannot hold a NUL
    // byte in its text. Arguments are appended one per line, so a second call would lengthen the
    // log and break the exact comparisons in the tests.
    const QByteArray body = "#!/bin/sh\n"
                            "printf '%s\\n' \"$@\" >> '" + dir.toUtf8() + "/args'\n"
                            "cat '" + dir.toUtf8() + "/out'\n"
                            "cat '" + dir.toUtf8() + "/err' >&2\n"
                            "exit " + QByteArray::number(status) + "\n";
    ToolPaths::setOverride(Tool::security, writeScript(dir + "/security", body));
}

QByteArray keychainToolArguments() { return readFile(testHome().home() + "/fake/args"); }

// Here the tool's file is absent altogether, which must be told apart from a tool that exists but
// fails to start: the first gives notFound, the second denied.
void noKeychainTool() { ToolPaths::setOverride(Tool::security, testHome().home() + "/no-such-tool/security"); }

void writeCredentialsFile(const std::optional<QString> &configDir, const QByteArray &contents)
{
    writeFile(credentialsFilePath(configDir), contents);
}

}

// Several slots have the same name as the free function they test. Inside the class the slot hides
// that function, so calls to it need the leading "::".
class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again before each data row. The argument
    // checks expect the log of a single call, so nothing may be left over from the row before.
    void init()
    {
        testHome().reset();
        ToolPaths::clearOverrides();
    }

    void cleanupTestCase() { ToolPaths::clearOverrides(); }

    void keychainService_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default profile") << std::optional<QString>() << "Claude Code-credentials";
        // An empty folder text must act like no folder at all and get the name without a suffix.
        QTest::newRow("empty folder text") << std::optional<QString>("") << "Claude Code-credentials";
        QTest::newRow("folder") << std::optional<QString>("/home/me/.claude-work") << "Claude Code-credentials-95e632f0";
        // The folder text is not tidied before the suffix is derived: one slash more turns
        // 95e632f0 into 13701bcc, which names a different Keychain item.
        QTest::newRow("trailing slash is kept") << std::optional<QString>("/home/me/.claude-work/")
                                                << "Claude Code-credentials-13701bcc";
        QTest::newRow("composed accent") << std::optional<QString>("/home/me/.claude-caf\u00e9")
                                         << "Claude Code-credentials-8152a45f";
        // The accent is one code point (U+00E9) in the row above and "e" plus U+0301 here. Both
        // must lead to the same suffix, so the two spellings of a folder share one item.
        QTest::newRow("decomposed accent") << std::optional<QString>("/home/me/.claude-cafe\u0301")
                                           << "Claude Code-credentials-8152a45f";
    }

    void keychainService()
    {
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, expected);
        QCOMPARE(::keychainService(configDir), expected);
    }

    void credentialsFilePath()
    {
        // Without a folder the file lies in .claude below the home folder; a given folder is used
        // as it stands.
        QCOMPARE(::credentialsFilePath(std::nullopt), QDir::homePath() + "/.claude/.credentials.json");
        QCOMPARE(::credentialsFilePath(QString("/srv/p")), QStringLiteral("/srv/p/.credentials.json"));
    }

    void readCredential_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("file"); // empty: no credentials file
        QTest::addColumn<Kind>("failure");    // meaningful when token is empty
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");

        const QByteArray missing = "security: SecKeychainSearchCopyNext: The specified item could not be found in the keychain.\n";
        // The blanks and line breaks around this text must be gone from the reported message, as
        // refusedText shows.
        const QByteArray refused = "  \n security: User interaction is not allowed.\r\n";
        const QString refusedText = "security: User interaction is not allowed.";
        QTest::newRow("44, no file") << 44 << QByteArray() << missing << QByteArray() << Kind::notFound << "" << "";
        // Status 44 is enough for notFound, even when the tool explains nothing.
        QTest::newRow("44 without text, no file") << 44 << QByteArray() << QByteArray() << QByteArray() << Kind::notFound << "" << "";
        QTest::newRow("44, file") << 44 << QByteArray() << missing << fileDocument << Kind::notFound << "file-token" << "";
        QTest::newRow("refused, no file") << 1 << QByteArray() << refused << QByteArray() << Kind::denied << "" << refusedText;
        // A usable file makes up for a refusal. The failure column is not checked in rows that
        // expect a token.
        QTest::newRow("refused, file") << 1 << QByteArray() << refused << fileDocument << Kind::denied << "file-token" << "";
        // A file without a token does not replace the Keychain's answer, so the refusal and its
        // message remain.
        QTest::newRow("refused, file without login") << 1 << QByteArray() << refused << QByteArray("{}") << Kind::denied << ""
                                                     << refusedText;
        // The status is 51 rather than 44, so notFound has to come from the error text, matched
        // without regard to case.
        QTest::newRow("not found in capitals") << 51 << QByteArray() << QByteArray("ITEM COULD NOT BE FOUND") << QByteArray()
                                               << Kind::notFound << "" << "";
        QTest::newRow("login") << 0 << loginDocument << QByteArray() << QByteArray() << Kind::notFound << "keychain-token" << "";
        QTest::newRow("login between line breaks") << 0 << "\n " + loginDocument + " \n" << QByteArray() << QByteArray()
                                                   << Kind::notFound << "keychain-token" << "";
        // The tool may print the login as hex digits, which have to be turned back into bytes
        // before parsing.
        QTest::newRow("hex login") << 0
                                   << QByteArray("7b22636c6175646541694f61757468223a7b22616363657373546f6b656e223a2268"
                                                 "65782d746f6b656e227d7d\n")
                                   << QByteArray() << QByteArray() << Kind::notFound << "hex-token" << "";
        // Once the tool exits with 0 its output is final: an unusable document is malformed and
        // the good file is not consulted.
        QTest::newRow("empty object beats a good file") << 0 << QByteArray("{}\n") << QByteArray() << fileDocument
                                                        << Kind::malformed << "" << "";
        QTest::newRow("hex that is no document") << 0 << QByteArray("48656c6c6f21") << QByteArray() << QByteArray()
                                                 << Kind::malformed << "" << "";
        QTest::newRow("empty output") << 0 << QByteArray() << QByteArray() << QByteArray() << Kind::malformed << "" << "";
        // The length is passed because the bytes include a NUL, where a QByteArray built from the
        // bare literal would end after two bytes instead of six.
        QTest::newRow("binary output") << 0 << QByteArray("\xff\xfe\x00{\x80\"", 6) << QByteArray() << QByteArray()
                                       << Kind::malformed << "" << "";
    }

    void readCredential()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, file);
        QFETCH(Kind, failure);
        QFETCH(QString, token);
        QFETCH(QString, message);

        fakeKeychainTool(status, out, err);
        if (!file.isEmpty())
            writeCredentialsFile(workFolder(), file);
        const auto result = ::readCredential(workFolder());

        // Comparing the whole log proves that the tool ran exactly once, with "-w" last to ask for
        // the secret itself.
        QCOMPARE(keychainToolArguments(),
                 "find-generic-password\n-s\n" + ::keychainService(workFolder()).toUtf8() + "\n-w\n");
        if (!token.isEmpty()) {
            QVERIFY(result.ok());
            QCOMPARE(result.value().accessToken, token);
            return;
        }
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, failure);
        QCOMPARE(result.error().message, message);
    }

    void keychainLoginIsReadWhole()
    {
        fakeKeychainTool(0, loginDocument);
        const auto result = ::readCredential(std::nullopt);
        QVERIFY(result.ok());
        QCOMPARE(keychainToolArguments(), QByteArray("find-generic-password\n-s\nClaude Code-credentials\n-w\n"));
        // 1700000000000 milliseconds divided by 1000.
        QCOMPARE(result.value().expiresAt->unixSeconds(), 1700000000.0);
        QCOMPARE(result.value().planLabel(), QStringLiteral("Pro"));
    }

    void hugeKeychainOutputIsMalformed()
    {
        // Six MiB is far more than a pipe buffers, so the tool can finish only if its output is
        // drained while it runs.
        QByteArray noise(6 * 1024 * 1024, '\0');
        // The values start 0, 138, 25 and stay below 251. The product grows to about 49.8 billion,
        // which needs the 64-bit index type.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) % 251);
        fakeKeychainTool(0, noise);
        const auto result = ::readCredential(workFolder());
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, Kind::malformed);
    }

    void keychainToolThatCannotStartIsDenied()
    {
        // The script exists, but its interpreter does not, so starting it fails before it can give
        // an exit status.
        ToolPaths::setOverride(Tool::security,
                               writeScript(testHome().home() + "/security", "#!/no/such/interpreter\n"));
        auto result = ::readCredential(workFolder());
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, Kind::denied);
        QVERIFY(!result.error().message.isEmpty());

        // The same broken tool no longer matters once the file holds a login.
        writeCredentialsFile(workFolder(), fileDocument);
        result = ::readCredential(workFolder());
        QVERIFY(result.ok());
        QCOMPARE(result.value().accessToken, QStringLiteral("file-token"));
    }

    // Without a Keychain (Linux) the credentials file alone decides, and no file is never "denied".
    void withoutKeychainToolTheFileDecides_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::newRow("default profile") << std::optional<QString>();
        QTest::newRow("profile folder") << std::optional<QString>(workFolder());
    }

    void withoutKeychainToolTheFileDecides()
    {
        // The three stages build on each other: no file, a file that is no JSON, then a file with
        // a login that overwrites it.
        QFETCH(std::optional<QString>, configDir);
        noKeychainTool();
        QCOMPARE(::readCredential(configDir).error().kind, Kind::notFound);
        QVERIFY(!::hasCredential(configDir));

        writeCredentialsFile(configDir, "not json");
        QCOMPARE(::readCredential(configDir).error().kind, Kind::notFound);
        // hasCredential() asks whether the file exists, not whether it parses, so it says yes
        // where readCredential() has just reported notFound.
        QVERIFY(::hasCredential(configDir));

        writeCredentialsFile(configDir, fileDocument);
        const auto result = ::readCredential(configDir);
        QVERIFY(result.ok());
        QCOMPARE(result.value().accessToken, QStringLiteral("file-token"));
    }

    void hasCredential_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("file"); // empty: no credentials file
        QTest::addColumn<bool>("expected");
        QTest::newRow("keychain item") << 0 << QByteArray() << true;
        QTest::newRow("no item, no file") << 44 << QByteArray() << false;
        QTest::newRow("refused, no file") << 1 << QByteArray() << false;
        QTest::newRow("no item, file not looked at") << 44 << QByteArray("garbage") << true;
    }

    void hasCredential()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, file);
        QFETCH(bool, expected);
        fakeKeychainTool(status, {});
        if (!file.isEmpty())
            writeCredentialsFile(workFolder(), file);
        QCOMPARE(::hasCredential(workFolder()), expected);
        // Unlike a read, this query must not pass "-w", so the secret is never requested.
        QCOMPARE(keychainToolArguments(), "find-generic-password\n-s\n" + ::keychainService(workFolder()).toUtf8() + "\n");
    }

    void readCredentialFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("token"); // empty: no credential
        QTest::newRow("login") << fileDocument << "file-token";
        // An empty file really is written for this row, whereas in the tables above empty bytes
        // mean that no file is created.
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("not json") << QByteArray("accessToken=x") << "";
        // The token sits in an object inside an array; an array at the top level must not be
        // searched.
        QTest::newRow("array") << QByteArray(R"([{"accessToken":"x"}])") << "";
        QTest::newRow("no token") << QByteArray(R"({"claudeAiOauth":{}})") << "";
        // The token is also accepted at the top level, without the claudeAiOauth object. The
        // literal is split because "b" is a hex digit and would otherwise be read as part of the
        // \xff escape.
        QTest::newRow("invalid utf-8 replaced") << QByteArray("{\"accessToken\":\"a\xff" "b\"}") << "a\ufffdb";
    }

    void readCredentialFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, token);
        writeCredentialsFile(workFolder(), contents);
        const std::optional<OAuthCredential> credential = ::readCredentialFile(workFolder());
        QCOMPARE(credential.has_value(), !token.isEmpty());
        if (credential)
            QCOMPARE(credential->accessToken, token);
    }

    void unreadableCredentialsFileGivesNothing()
    {
        QVERIFY(!::readCredentialFile(workFolder()));
        // This creates a folder at the file's own path, so something exists there that cannot be
        // read as a file.
        QDir().mkpath(::credentialsFilePath(workFolder()));
        QVERIFY(!::readCredentialFile(workFolder()));
    }

    // The refresh engine reads all accounts at the same time.
    void concurrentReadsKeepTheirOwnAnswers()
    {
        const QString dir = testHome().home() + "/fake";
        // The third argument is the service name after "-s", so each call gets its own service
        // name back as the token. This script logs nothing, which keeps parallel runs from sharing
        // a file.
        ToolPaths::setOverride(Tool::security,
                               writeScript(dir + "/security", "#!/bin/sh\nprintf '{\"accessToken\":\"%s\"}' \"$3\"\n"));
        QStringList folders;
        for (int i = 0; i < 12; ++i)
            folders << QDir::homePath() + "/.claude-" + QString::number(i);
        // blockingMapped() waits for all reads and returns the results in the order of the
        // folders, so they can be compared by index. A failed read becomes an empty string, which
        // matches no service name.
        const QList<QString> tokens = QtConcurrent::blockingMapped(folders, [](const QString &folder) {
            const auto result = ::readCredential(folder);
            return result.ok() ? result.value().accessToken : QString();
        });
        for (int i = 0; i < folders.size(); ++i)
            QCOMPARE(tokens[i], ::keychainService(folders[i]));
    }
};

QUOTARING_TEST_MAIN(TestCredentials)
#include "tst_credentials.moc"
