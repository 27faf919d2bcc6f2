#include "settings.h"

#include "clock.h"
#include "filefailure.h"
#include "filewriter.h"
#include "ownfiles.h"
#include "paths.h"
#include "savestatus.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <atomic>
#include <cerrno>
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

// What the app holds of its own domain: the map it last read from the file
// or wrote to it. When the file breaks while the app runs, this is what the
// new file starts from, so that nothing the app still shows is lost.
struct Held {
    QMutex mutex;
    QSettings::SettingsMap map;
};

Held &held()
{
    static Held instance;
    return instance;
}

void hold(const QSettings::SettingsMap &map)
{
    QMutexLocker lock(&held().mutex);
    held().map = map;
}

QSettings::SettingsMap heldMap()
{
    QMutexLocker lock(&held().mutex);
    return held().map;
}

// Whether a problem with the own file has been told and not yet cleared.
std::atomic<bool> problemTold = false;

// Why the last write of the own file on this thread failed, when it got as
// far as writing.
thread_local QString lastWriteFailure;

// Why a file that is there cannot be read; empty when it can, or is not there.
QString unreadable(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return {};
    errno = 0;
    if (file.open(QIODevice::ReadOnly))
        return {};
    return readFailureReason(errno, fileName);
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

QByteArray encoded(const QSettings::SettingsMap &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), toJsonValue(it.value()));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    // A false answer keeps the old file: the new one is not committed.
    return FileWriter::writeAll(device, encoded(map));
}

bool writeOwnJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    // A file that is there but cannot be read holds settings the app does not know.
    if (const QString reason = file ? unreadable(file->fileName()) : QString(); !reason.isEmpty()) {
        lastWriteFailure = reason;
        return false;
    }
    hold(map);
    if (file)
        file->setPermissions(OwnFiles::fileMode);
    // Qt loses the reason of a write that got part of the bytes through, so
    // the failed call's own is taken.
    errno = 0;
    if (writeJson(device, map))
        return true;
    lastWriteFailure = writeFailureReason(errno, file ? file->fileName() : QString());
    return false;
}

// QSettings takes a file it cannot parse as empty and writes what it has over
// it at the next change. The own file is moved aside first, so nothing of it
// is lost, and the settings start from the defaults.
// When the app already holds settings (the file broke while it ran), a new
// file is written with all of them at once.
bool readOwnJson(QIODevice &device, QSettings::SettingsMap &map)
{
    if (readJson(device, map)) {
        hold(map);
        return true;
    }
    const auto *file = qobject_cast<QFile *>(&device);
    if (!file)
        return false;
    const QString aside = asideName(file->fileName());
    if (!QFile::rename(file->fileName(), aside))
        return false;
    const QSettings::SettingsMap holding = heldMap();
    if (holding.isEmpty()) {
        std::fprintf(stderr,
                     "Quotaring: the settings file could not be read; it was kept as %s and the settings start "
                     "from the defaults.\n",
                     QFile::encodeName(aside).constData());
        return false;
    }
    std::fprintf(stderr,
                 "Quotaring: the settings file could not be read; it was kept as %s and the settings in use were "
                 "written anew.\n",
                 QFile::encodeName(aside).constData());
    FileWriter::replaceNow(file->fileName(), encoded(holding), OwnFiles::fileMode);
    map = holding;
    return true;
}

// Under the user's config folder, which Qt would take relative to the
// working folder when XDG_CONFIG_HOME is relative.
QSettings::Format registered(QSettings::ReadFunc read, QSettings::WriteFunc write)
{
    const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), read, write);
    QSettings::setPath(format, QSettings::UserScope, configHome());
    return format;
}

QSettings::Format ownFormat()
{
    static const QSettings::Format format = registered(readOwnJson, writeOwnJson);
    return format;
}

// The previous edition's file is only read, never moved.
QSettings::Format previousEditionFormat()
{
    static const QSettings::Format format = registered(readJson, writeJson);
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

QString asideName(const QString &fileName)
{
    const QString base = fileName + QStringLiteral(".unreadable-")
                       + Clock::now().toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

Settings::Settings() : Settings(ownFormat(), QStringLiteral("Quotaring"), true)
{
    // Qt keeps a change that could not be written for the next write only while
    // its file is in use; this keeps the file in use for the whole run.
    static const QSettings keeper(ownFormat(), QSettings::UserScope, QStringLiteral("Quotaring"),
                                  QStringLiteral("Quotaring"));
}

Settings::Settings(QSettings::Format format, const QString &organization, bool own)
    : m_settings(std::make_unique<QSettings>(format, QSettings::UserScope, organization, organization)), m_own(own)
{
}

Settings::~Settings()
{
    if (m_settings && m_own)
        sync();
}

void Settings::forgetHeldValues()
{
    hold({});
}

Settings Settings::previousEdition()
{
    return Settings(previousEditionFormat(), QStringLiteral("Gaugelet"), false);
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
    lastWriteFailure.clear();
    m_settings->sync();
    // A file that could not be parsed has been set aside; only access errors fail the write.
    const bool written = m_settings->status() != QSettings::AccessError;
    if (!m_own)
        return written;
    const QString file = m_settings->fileName();
    if (written) {
        // Nothing waits any more: also a change that failed earlier is on the disk.
        if (problemTold.exchange(false))
            SaveStatus::shared().report(file, std::nullopt);
        return true;
    }
    problemTold = true;
    if (const QString reason = unreadable(file); !reason.isEmpty()) {
        SaveStatus::shared().reportUnreadable(file, reason);
    } else {
        // Refused before writing (no right to write there) or at the rename.
        SaveStatus::shared().report(file, !lastWriteFailure.isEmpty() ? lastWriteFailure : writeFailureReason(0, file),
                                    [] { Settings().sync(); });
    }
    return written;
}

std::optional<QString> Settings::readFailure() const
{
    const QString reason = unreadable(m_settings->fileName());
    return reason.isEmpty() ? std::nullopt : std::optional(reason);
}
