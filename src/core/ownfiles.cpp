#include "ownfiles.h"

#include "filewriter.h"
#include "paths.h"
#include "savestatus.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OwnFiles {

bool makeFolder(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, folderMode);
    return true;
}

void replaceLatest(const QString &name, std::function<QByteArray()> bytes)
{
    const QString folder = appSupportPath();
    const QString path = folder + QLatin1Char('/') + name;
    FileWriter::replaceLatest(
        path,
        [folder, bytes = std::move(bytes)] {
            makeFolder(folder);
            return bytes();
        },
        [path](const std::optional<QString> &failure) {
            SaveStatus::shared().report(path, failure, [path] { FileWriter::retry(path); });
        });
}

void tidy()
{
    const QString data = appSupportDirectory();
    const QString settingsFile = Settings().fileName();
    QFile::setPermissions(data, folderMode);
    for (const QString &file : {data + QStringLiteral("/accounts.json"), data + QStringLiteral("/usage-cache.json"), settingsFile}) {
        if (QFileInfo::exists(file))
            QFile::setPermissions(file, fileMode);
    }
}

}
