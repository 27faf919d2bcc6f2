#include "labelemail.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QString> readLabelEmail(const std::optional<QString> &configDir)
{
    const QString folder = configDir ? *configDir : QDir::homePath();
    QFile file(folder + QStringLiteral("/.claude.json"));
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
