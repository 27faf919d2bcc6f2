#include "settingswatcher.h"

#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

SettingsWatcher::SettingsWatcher(QObject *parent)
    : QObject(parent), m_file(Settings().fileName()), m_watcher(new QFileSystemWatcher(this))
{
    const QString folder = QFileInfo(m_file).absolutePath();
    QDir().mkpath(folder);
    m_watcher->addPath(folder);
    rewatch();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        rewatch();
        emit changed();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        rewatch();
        emit changed();
    });
}

void SettingsWatcher::rewatch()
{
    if (QFileInfo::exists(m_file) && !m_watcher->files().contains(m_file))
        m_watcher->addPath(m_file);
}
