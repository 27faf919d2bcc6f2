#include "labelemail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Claude Code still reads a legacy ".config.json" in the profile folder
// ("~/.claude" for the default profile) in place of ".claude.json".
QString labelFile(const std::optional<QString> &configDir)
{
    const QString profile = configDir ? *configDir : QDir::homePath() + QStringLiteral("/.claude");
    const QString legacy = profile + QStringLiteral("/.config.json");
    if (QFileInfo::exists(legacy))
        return legacy;
    return (configDir ? *configDir : QDir::homePath()) + QStringLiteral("/.claude.json");
}

}

std::optional<QString> readLabelEmail(const std::optional<QString> &configDir)
{
    QFile file(labelFile(configDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue account = doc.object().value(QStringLiteral("oauthAccount"));
    if (!account.isObject())
        return std::nullopt;
    const QJsonValue email = account.toObject().value(QStringLiteral("emailAddress"));
    if (!email.isString())
        return std::nullopt;
    return email.toString();
}
