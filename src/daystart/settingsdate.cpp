#include "settingsdate.h"

#include <QVariantMap>

namespace {
const QString dateMarker = QStringLiteral("$date");
}

std::optional<Date> readDate(const Settings &settings, const QString &key)
{
    const QVariant stored = settings.rawValue(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap object = stored.toMap();
    const QVariant seconds = object.value(dateMarker);
    if (object.size() != 1
        || (seconds.typeId() != QMetaType::Double && seconds.typeId() != QMetaType::LongLong))
        return std::nullopt;
    return Date{seconds.toDouble()};
}

void writeDate(Settings &settings, const QString &key, Date date)
{
    settings.setRawValue(key, QVariantMap{{dateMarker, date.sinceReference}});
}
