#include "settings.h"

#include "clock.h"
#include "filewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace {

const QString dataMarker = QStringLiteral("$data");

QJsonValue toJsonValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QByteArray:
        return QJsonObject{{dataMarker, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QStringList: return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &v : value.toList())
            array.append(toJsonValue(v));
        return array;
    }
    default: return QJsonValue::fromVariant(value);
    }
}

QVariant fromJsonValue(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        if (o.size() == 1 && o.value(dataMarker).isString())
            return QByteArray::fromBase64(o.value(dataMarker).toString().toLatin1());
        return o.toVariantMap();
    }
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &v : value.toArray())
            list.append(fromJsonValue(v));
        return list;
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return value.toVariant(); // integral: LongLong
        return d;
    }
    return value.toVariant();
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        map.insert(it.key(), fromJsonValue(it.value()));
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), toJsonValue(it.value()));
    // A false answer keeps the old file: the new one is not committed.
    return FileWriter::writeAll(device, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// "Quotaring.conf.unreadable-2026-03-05-071500", with a number added when
// one of that name exists already.
QString asideName(const QString &fileName)
{
    const QString base = fileName + QStringLiteral(".unreadable-")
                       + Clock::now().toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// QSettings takes a file it cannot parse as empty and writes what it has over
// it at the next change. The own file is moved aside first, so nothing of it
// is lost, and the settings start from the defaults.
bool readOwnJson(QIODevice &device, QSettings::SettingsMap &map)
{
    if (readJson(device, map))
        return true;
    const auto *file = qobject_cast<QFile *>(&device);
    if (!file)
        return false;
    const QString aside = asideName(file->fileName());
    if (QFile::rename(file->fileName(), aside)) {
        std::fprintf(stderr,
                     "Quotaring: the settings file could not be read; it was kept as %s and the settings start "
                     "from the defaults.\n",
                     QFile::encodeName(aside).constData());
    }
    return false;
}

QSettings::Format ownFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), readOwnJson, writeJson);
    return format;
}

// The previous edition's file is only read, never moved.
QSettings::Format previousEditionFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), readJson, writeJson);
    return format;
}

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

}

Settings::Settings() : Settings(ownFormat(), QStringLiteral("Quotaring")) {}

Settings::Settings(QSettings::Format format, const QString &organization)
    : m_settings(std::make_unique<QSettings>(format, QSettings::UserScope, organization, organization))
{
}

Settings Settings::previousEdition()
{
    return Settings(previousEditionFormat(), QStringLiteral("Gaugelet"));
}

std::optional<bool> Settings::boolValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<qint64> Settings::intValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (isInteger(v))
        return v.toLongLong();
    return std::nullopt;
}

std::optional<double> Settings::doubleValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return v.toDouble();
    return std::nullopt;
}

std::optional<QString> Settings::stringValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<QByteArray> Settings::dataValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QStringList> Settings::stringListValue(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &element : v.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

void Settings::setBool(const QString &key, bool value) { m_settings->setValue(key, value); }
void Settings::setInt(const QString &key, qint64 value) { m_settings->setValue(key, value); }
void Settings::setDouble(const QString &key, double value) { m_settings->setValue(key, value); }
void Settings::setString(const QString &key, const QString &value) { m_settings->setValue(key, value); }
void Settings::setData(const QString &key, const QByteArray &value) { m_settings->setValue(key, value); }
void Settings::setStringList(const QString &key, const QStringList &value) { m_settings->setValue(key, value); }

bool Settings::contains(const QString &key) const { return m_settings->contains(key); }
void Settings::remove(const QString &key) { m_settings->remove(key); }
QStringList Settings::keys() const { return m_settings->allKeys(); }
bool Settings::exists() const { return QFileInfo::exists(m_settings->fileName()); }
QString Settings::fileName() const { return m_settings->fileName(); }
QVariant Settings::rawValue(const QString &key) const { return m_settings->value(key); }
void Settings::setRawValue(const QString &key, const QVariant &value) { m_settings->setValue(key, value); }
bool Settings::sync()
{
    m_settings->sync();
    // A file that could not be parsed has been set aside; only access errors fail the write.
    return m_settings->status() != QSettings::AccessError;
}
