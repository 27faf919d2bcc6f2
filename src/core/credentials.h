#pragma once

#include "date.h"
#include "result.h"

#include <QString>

#include <optional>

// One Claude Code login as read; never written, refreshed or stored.
struct OAuthCredential {
    QString accessToken;
    std::optional<Date> expiresAt;
    std::optional<QString> subscriptionType;
    std::optional<QString> rateLimitTier;

    // 12 lower-case hex characters identifying the login without keeping the token.
    QString tokenFingerprint() const;
    // "Max 20x", "Max 5x", the subscription type capitalised, or nothing.
    std::optional<QString> planLabel() const;
};

// Why reading a login failed.
struct CredentialError {
    enum class Kind { denied, notFound, malformed };
    Kind kind = Kind::notFound;
    QString message; // the Keychain tool's error output, for denied

    static CredentialError denied(const QString &message) { return {Kind::denied, message}; }
    static CredentialError notFound() { return {Kind::notFound, {}}; }
    static CredentialError malformed() { return {Kind::malformed, {}}; }
};

// The Keychain service name of a profile folder (absent or empty: the default profile).
QString keychainService(const std::optional<QString> &configDir);
// The profile's ".credentials.json" (for the default profile inside ~/.claude).
QString credentialsFilePath(const std::optional<QString> &configDir);

// These block (they run the Keychain tool): never call them on the main thread.
Result<OAuthCredential, CredentialError> readCredential(const std::optional<QString> &configDir);
std::optional<OAuthCredential> readCredentialFile(const std::optional<QString> &configDir);
bool hasCredential(const std::optional<QString> &configDir);

std::optional<OAuthCredential> parseCredential(const QString &text);
QString decodeHexIfNeeded(const QString &text);
