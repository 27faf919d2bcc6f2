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
// name (said once on standard error) and the domain starts empty, or, when it
// broke while the app ran, from everything the app holds. A write that does
// not reach the disk whole leaves the file as it was; its change stays waiting
// for the next write, which SaveStatus asks for again a little later, and
// tells why. Changes are written when the object goes, or at `sync`.
// A free name beside `fileName` for a copy of it that could not be read:
// "Quotaring.conf.unreadable-2026-03-05-071500", with a number added when
// one of that name exists already.
QString asideName(const QString &fileName);

class Settings
{
public:
    // The standard domain of this application.
    Settings();
    Settings(Settings &&) = default;
    ~Settings();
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
    // Why the file that is there cannot be read (another user's, say); such
    // a file is never written over, and the app does not start afresh.
    std::optional<QString> readFailure() const;
    QString fileName() const;

    // Untyped access, for copying a whole domain.
    QVariant rawValue(const QString &key) const;
    void setRawValue(const QString &key, const QVariant &value);

    // Writes what was set; false when the file could not be written.
    bool sync();

    // Forgets what the app holds, as a new launch starts; for tests that stand for one.
    static void forgetHeldValues();

private:
    Settings(QSettings::Format format, const QString &organization, bool own);
    std::unique_ptr<QSettings> m_settings;
    bool m_own;
};
