#include "chromeprofiles.h"

#include "paths.h"

#include <QCollator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ChromeProfiles {

namespace {

QString localStatePath()
{
    return configHome() + QStringLiteral("/google-chrome/Local State");
}

Profile profileFrom(const QString &id, const QJsonValue &info)
{
    const QJsonObject object = info.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    QString title = name.isString() ? name.toString() : id;
    const QString userName = object.value(QLatin1String("user_name")).toString();
    if (!userName.isEmpty())
        title += QStringLiteral(" — ") + userName;
    return {id, title};
}

}

size_t qHash(const Profile &profile, size_t seed)
{
    return qHashMulti(seed, profile.id, profile.title);
}

QList<Profile> load()
{
    QFile file(localStatePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue profile = document.object().value(QLatin1String("profile"));
    const QJsonValue infoCache = profile.toObject().value(QLatin1String("info_cache"));
    if (!document.isObject() || !profile.isObject() || !infoCache.isObject())
        return {};

    QList<Profile> profiles;
    const QJsonObject entries = infoCache.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        profiles.append(profileFrom(it.key(), it.value()));

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(profiles.begin(), profiles.end(),
                     [&](const Profile &a, const Profile &b) { return collator.compare(a.title, b.title) < 0; });
    return profiles;
}

}
