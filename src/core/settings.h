#pragma once

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The user's defaults: one typed door to QSettings. Values keep their kind on
// disk (the file is JSON), and a value of another kind than asked reads as absent.
// A file of the own domain that cannot be parsed is kept aside under another
// name (said once on standard error) and the domain starts empty; a write that
// does not reach the disk whole leaves the file as it was.
class Settings
{
public:
    // The standard domain of this application.
    Settings();
    // The domain of the product's previous edition.
    static Settings previousEdition();

    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> intValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;
    std::optional<QStringList> stringListValue(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void setData(const QString &key, const QByteArray &value);
    void setStringList(const QString &key, const QStringList &value);

    bool contains(const QString &key) const;
    void remove(const QString &key);
    QStringList keys() const;
    // Whether the domain has been written at all (its file exists).
    bool exists() const;
    QString fileName() const;

    // Untyped access, for copying a whole domain.
    QVariant rawValue(const QString &key) const;
    void setRawValue(const QString &key, const QVariant &value);

    // Writes what was set; false when the file could not be written.
    bool sync();

private:
    Settings(QSettings::Format format, const QString &organization);
    std::unique_ptr<QSettings> m_settings;
};
