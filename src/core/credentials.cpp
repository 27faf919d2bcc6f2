/*
 * Reads a profile's login from the Keychain item named after its folder, or from its
 * .credentials.json when the Keychain tool fails. readCredential() runs the tool, undoes a
 * possible hex encoding and hands the text to parseCredential(), which readCredentialFile() uses
 * as well. hasCredential() asks only whether an item or a file exists, so it can say yes to a
 * login that readCredential() then reports as malformed. Nothing read is kept between calls.
 */
#include "credentials.h"

#include "firstcharacter.h"
#include "paths.h"
#include "shell.h"
#include "text.h"
#include "toolpaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString defaultService = QStringLiteral("Claude Code-credentials");

// The Keychain tool's way of saying that no item has the service name.
constexpr int itemNotFoundStatus = 44;

// Runs the Keychain tool. Where the system has none (Linux), no item exists:
// the answer is the tool's own "not found", so the credentials file decides.
Shell::Result runKeychainTool(const QStringList &arguments)
{
    if (!ToolPaths::isAvailable(Tool::security))
        return {itemNotFoundStatus, {}, {}};
    return Shell::run(ToolPaths::path(Tool::security), arguments);
}

QByteArray sha256(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

std::optional<QString> stringField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key gives an undefined value, which fails this test just as a number or null does.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Seconds since 1970, or milliseconds when the number is too large to be seconds.
std::optional<Date> expiryField(const QJsonObject &object)
{
    const QJsonValue value = object.value(QStringLiteral("expiresAt"));
    if (!value.isDouble() && !value.isBool())
        return std::nullopt;
    // A boolean counts as a number too: true becomes 1, one second after the start of 1970.
    const double number = value.isBool() ? (value.toBool() ? 1.0 : 0.0) : value.toDouble();
    // 1e12 itself still counts as seconds; 1700000000000 is above it and becomes 1700000000.
    return Date::fromUnixSeconds(number <= 1e12 ? number : number / 1000.0);
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}

QString OAuthCredential::tokenFingerprint() const
{
    // left() comes before toHex(), so it counts bytes: six of them make the twelve characters.
    return QString::fromLatin1(sha256(accessToken).left(6).toHex());
}

std::optional<QString> OAuthCredential::planLabel() const
{
    // The tier wins over the subscription type, and lower-casing it lets "20X" match as well.
    const QString tier = rateLimitTier.value_or(QString()).toLower();
    if (tier.contains(QLatin1String("20x")))
        return QStringLiteral("Max 20x");
    if (tier.contains(QLatin1String("5x")))
        return QStringLiteral("Max 5x");
    if (subscriptionType && !subscriptionType->isEmpty())
        return upperCasedFirst(*subscriptionType);
    return std::nullopt;
}

QString keychainService(const std::optional<QString> &configDir)
{
    if (!configDir || configDir->isEmpty())
        return defaultService;
    // Here left() follows toHex(), so it counts characters: eight of them, from four bytes of the
    // hash. The hash covers what canonical() returns, so a change to that form changes the service
    // name and existing items are no longer found.
    return defaultService + QLatin1Char('-') + QString::fromLatin1(sha256(canonical(*configDir)).toHex().left(8));
}

QString credentialsFilePath(const std::optional<QString> &configDir)
{
    return profileFolder(configDir) + QStringLiteral("/.credentials.json");
}

Result<OAuthCredential, CredentialError> readCredential(const std::optional<QString> &configDir)
{
    // With -w the tool prints the secret alone, so its whole output can be taken as the login.
    const Shell::Result answer = runKeychainTool(
        {QStringLiteral("find-generic-password"), QStringLiteral("-s"), keychainService(configDir), QStringLiteral("-w")});
    if (answer.status != 0) {
        const QString error = QString::fromUtf8(answer.stderrBytes);
        const bool missing = answer.status == itemNotFoundStatus
            || error.contains(QLatin1String("could not be found"), Qt::CaseInsensitive);
        // The file is tried after every failure of the tool, a refusal included. The tool's own
        // failure decides the error only when the file yields no login either.
        if (std::optional<OAuthCredential> fromFile = readCredentialFile(configDir))
            return *fromFile;
        if (missing)
            return CredentialError::notFound();
        return CredentialError::denied(error.trimmed());
    }
    // An item that exists but holds no login is reported as such; the file is not a fallback for it.
    const QString secret = decodeHexIfNeeded(QString::fromUtf8(answer.stdoutBytes).trimmed());
    if (std::optional<OAuthCredential> credential = parseCredential(secret))
        return *credential;
    return CredentialError::malformed();
}

std::optional<OAuthCredential> readCredentialFile(const std::optional<QString> &configDir)
{
    QFile file(credentialsFilePath(configDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseCredential(QString::fromUtf8(file.readAll()));
}

bool hasCredential(const std::optional<QString> &configDir)
{
    // Without -w, since the exit status alone answers the question and the secret need not be
    // printed.
    const Shell::Result answer =
        runKeychainTool({QStringLiteral("find-generic-password"), QStringLiteral("-s"), keychainService(configDir)});
    return answer.status == 0 || QFileInfo::exists(credentialsFilePath(configDir));
}

std::optional<OAuthCredential> parseCredential(const QString &text)
{
    // Text that is not JSON gives a null document, which is no object and so ends here too.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    QJsonObject login = document.object();
    // The login's fields may sit under this key or at the top level; a value here that is not an
    // object is ignored.
    const QJsonValue nested = login.value(QStringLiteral("claudeAiOauth"));
    if (nested.isObject())
        login = nested.toObject();

    const std::optional<QString> token = stringField(login, QStringLiteral("accessToken"));
    // The token is the one field a login must have; the others stay empty when they are missing or
    // of another type.
    if (!token || token->isEmpty())
        return std::nullopt;
    OAuthCredential credential;
    credential.accessToken = *token;
    credential.expiresAt = expiryField(login);
    credential.subscriptionType = stringField(login, QStringLiteral("subscriptionType"));
    credential.rateLimitTier = stringField(login, QStringLiteral("rateLimitTier"));
    return credential;
}

// The Keychain may hand the secret back hex-encoded; a login document always starts with "{".
QString decodeHexIfNeeded(const QString &text)
{
    // Hex of whole bytes has an even length, so an odd one cannot be an encoded secret.
    if (text.size() <= 2 || text.size() % 2 != 0 || text.startsWith(QLatin1Char('{')))
        return text;
    if (!std::all_of(text.cbegin(), text.cend(), isHexDigit))
        return text;
    const QString decoded = QString::fromUtf8(QByteArray::fromHex(text.toLatin1()));
    // Being all hex digits is not proof enough: "7b7d" decodes to "{}" and is taken, while "abcd"
    // decodes to no "{" and comes back unchanged.
    return decoded.startsWith(QLatin1Char('{')) ? decoded : text;
}
