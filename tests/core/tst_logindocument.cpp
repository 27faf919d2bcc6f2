#include "credentials.h"
#include "testhome.h"

// The login document itself and the values derived from it; no files, no tools.
class TestLoginDocument : public QObject
{
    Q_OBJECT

private slots:
    void parseCredential_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("token"); // empty: no login
        QTest::addColumn<QVariant>("expiry"); // unix seconds; invalid: none
        QTest::addColumn<QVariant>("subscriptionType");
        QTest::addColumn<QVariant>("rateLimitTier");

        const QVariant none;
        QTest::newRow("nested login") << R"({"claudeAiOauth":{"accessToken":"t","expiresAt":1700000000,
            "subscriptionType":"max","rateLimitTier":"default_claude_max_20x","refreshToken":"r"}})"
                                      << "t" << QVariant(1700000000.0) << QVariant("max")
                                      << QVariant("default_claude_max_20x");
        QTest::newRow("top level") << R"({"accessToken":"t","subscriptionType":"pro"})" << "t" << none
                                   << QVariant("pro") << none;
        QTest::newRow("claudeAiOauth is a string") << R"({"claudeAiOauth":"x","accessToken":"top"})" << "top" << none
                                                   << none << none;
        QTest::newRow("nested object wins over top level")
            << R"({"accessToken":"top","claudeAiOauth":{"accessToken":"inner"}})" << "inner" << none << none << none;
        QTest::newRow("milliseconds") << R"({"accessToken":"t","expiresAt":1700000000000})" << "t"
                                      << QVariant(1700000000.0) << none << none;
        QTest::newRow("exactly 10^12 is seconds") << R"({"accessToken":"t","expiresAt":1000000000000})" << "t"
                                                  << QVariant(1e12) << none << none;
        QTest::newRow("just above 10^12 is milliseconds") << R"({"accessToken":"t","expiresAt":1000000000001})" << "t"
                                                          << QVariant(1000000000.001) << none << none;
        QTest::newRow("fractional seconds") << R"({"accessToken":"t","expiresAt":1.5})" << "t" << QVariant(1.5) << none
                                            << none;
        QTest::newRow("true is one") << R"({"accessToken":"t","expiresAt":true})" << "t" << QVariant(1.0) << none
                                     << none;
        QTest::newRow("false is zero") << R"({"accessToken":"t","expiresAt":false})" << "t" << QVariant(0.0) << none
                                       << none;
        QTest::newRow("expiry as text") << R"({"accessToken":"t","expiresAt":"1700000000"})" << "t" << none << none
                                        << none;
        QTest::newRow("expiry null") << R"({"accessToken":"t","expiresAt":null})" << "t" << none << none << none;
        QTest::newRow("wrongly typed strings") << R"({"accessToken":"t","subscriptionType":5,"rateLimitTier":[]})" << "t"
                                               << none << none << none;
        QTest::newRow("empty token") << R"({"claudeAiOauth":{"accessToken":""}})" << "" << none << none << none;
        QTest::newRow("token is a number") << R"({"accessToken":12})" << "" << none << none << none;
        QTest::newRow("token only at top level beside a nested login")
            << R"({"accessToken":"top","claudeAiOauth":{}})" << "" << none << none << none;
        QTest::newRow("array") << R"([{"accessToken":"t"}])" << "" << none << none << none;
        QTest::newRow("fragment") << R"("t")" << "" << none << none << none;
        QTest::newRow("not json") << "accessToken: t" << "" << none << none << none;
        QTest::newRow("trailing garbage") << R"({"accessToken":"t"} x)" << "" << none << none << none;
        QTest::newRow("empty") << "" << "" << none << none << none;
    }

    void parseCredential()
    {
        QFETCH(QString, json);
        QFETCH(QString, token);
        QFETCH(QVariant, expiry);
        QFETCH(QVariant, subscriptionType);
        QFETCH(QVariant, rateLimitTier);

        const std::optional<OAuthCredential> credential = ::parseCredential(json);
        QCOMPARE(credential.has_value(), !token.isEmpty());
        if (!credential)
            return;
        QCOMPARE(credential->accessToken, token);
        QCOMPARE(credential->expiresAt.has_value(), expiry.isValid());
        if (expiry.isValid())
            QCOMPARE(credential->expiresAt->unixSeconds(), expiry.toDouble());
        QCOMPARE(credential->subscriptionType.has_value(), subscriptionType.isValid());
        QCOMPARE(credential->subscriptionType.value_or(QString()), subscriptionType.toString());
        QCOMPARE(credential->rateLimitTier.has_value(), rateLimitTier.isValid());
        QCOMPARE(credential->rateLimitTier.value_or(QString()), rateLimitTier.toString());
    }

    void decodeHexIfNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hex of a document") << "7B2261223A317D" << R"({"a":1})";
        QTest::newRow("lower-case hex") << "7b2261223a317d" << R"({"a":1})";
        QTest::newRow("hex of no document") << "48656c6c6f21" << "48656c6c6f21";
        QTest::newRow("odd length") << "7b2261223a317d0" << "7b2261223a317d0";
        QTest::newRow("two characters") << "7b" << "7b";
        QTest::newRow("not only hex digits") << "7b22zz" << "7b22zz";
        QTest::newRow("document unchanged") << R"({"a":1})" << R"({"a":1})";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("hex of a brace and invalid utf-8") << "7bff" << "{\ufffd";
    }

    void decodeHexIfNeeded()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::decodeHexIfNeeded(text), expected);
    }

    void planLabel_data()
    {
        QTest::addColumn<QVariant>("tier");
        QTest::addColumn<QVariant>("subscription");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        QTest::newRow("20x") << QVariant("default_claude_max_20x") << QVariant("max") << QVariant("Max 20x");
        QTest::newRow("5X in capitals") << QVariant("DEFAULT_CLAUDE_MAX_5X") << QVariant("max") << QVariant("Max 5x");
        QTest::newRow("tier without a multiplier") << QVariant("default") << QVariant("pro") << QVariant("Pro");
        QTest::newRow("subscription only") << none << QVariant("team") << QVariant("Team");
        QTest::newRow("rest unchanged") << none << QVariant("enterPRISE") << QVariant("EnterPRISE");
        QTest::newRow("accented first letter") << none << QVariant("\u00e9lite") << QVariant("\u00c9lite");
        QTest::newRow("empty subscription") << none << QVariant("") << none;
        QTest::newRow("neither") << none << none << none;
    }

    void planLabel()
    {
        QFETCH(QVariant, tier);
        QFETCH(QVariant, subscription);
        QFETCH(QVariant, expected);
        OAuthCredential credential{"t", std::nullopt, std::nullopt, std::nullopt};
        if (tier.isValid())
            credential.rateLimitTier = tier.toString();
        if (subscription.isValid())
            credential.subscriptionType = subscription.toString();
        const std::optional<QString> label = credential.planLabel();
        QCOMPARE(label.has_value(), expected.isValid());
        QCOMPARE(label.value_or(QString()), expected.toString());
    }

    void tokenFingerprint()
    {
        const OAuthCredential credential{"sk-ant-oat01-test", std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(credential.tokenFingerprint(), QStringLiteral("485569986a38"));
        QCOMPARE(OAuthCredential{credential}.tokenFingerprint(), credential.tokenFingerprint());
        const OAuthCredential other{"sk-ant-oat01-tesu", std::nullopt, std::nullopt, std::nullopt};
        QVERIFY(other.tokenFingerprint() != credential.tokenFingerprint());
        QCOMPARE(other.tokenFingerprint().size(), 12);
    }
};

QUOTARING_TEST_MAIN(TestLoginDocument)
#include "tst_logindocument.moc"
