#include "ownfiles.h"

#include "filewriter.h"
#include "paths.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A replaced file's temporary copy is its name and a dot and six letters or digits.
void removeLeftovers(const QString &folder, const QString &ownNames)
{
    static const QString copySuffix = QStringLiteral(R"(\.[A-Za-z0-9]{6})");
    const QRegularExpression copy(QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)%2").arg(ownNames, copySuffix)));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (copy.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

}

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
    FileWriter::replaceLatest(folder + QLatin1Char('/') + name, [folder, bytes = std::move(bytes)] {
        makeFolder(folder);
        return bytes();
    });
}

void tidy()
{
    const QString data = appSupportDirectory();
    const QString settingsFile = Settings().fileName();
    removeLeftovers(data, QStringLiteral(R"(accounts\.json|usage-cache\.json|launch-[0-9A-F]{8}\.command)"));
    removeLeftovers(QFileInfo(settingsFile).absolutePath(), QRegularExpression::escape(QFileInfo(settingsFile).fileName()));

    QFile::setPermissions(data, folderMode);
    for (const QString &file : {data + QStringLiteral("/accounts.json"), data + QStringLiteral("/usage-cache.json"), settingsFile}) {
        if (QFileInfo::exists(file))
            QFile::setPermissions(file, fileMode);
    }
}

}
