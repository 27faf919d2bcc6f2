#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;

// Tells when the user's defaults change on disk, whoever wrote them: the
// settings file is replaced whole on every write, so its folder is watched too.
class SettingsWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SettingsWatcher(QObject *parent = nullptr);

signals:
    void changed();

private:
    void rewatch();

    QString m_file;
    QFileSystemWatcher *m_watcher;
};
