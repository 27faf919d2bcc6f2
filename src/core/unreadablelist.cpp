#include "unreadablelist.h"

#include "filewriter.h"
#include "ownfiles.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UnreadableListCopy keepUnreadableList(const QByteArray &bytes)
{
    const QString listName = QFileInfo(Settings().fileName()).dir().filePath(QStringLiteral("accounts.v1"));
    const QDir folder = QFileInfo(listName).dir();
    const QStringList copies = folder.entryList({QStringLiteral("accounts.v1.unreadable-*")}, QDir::Files);
    for (const QString &name : copies) {
        QFile copy(folder.filePath(name));
        if (copy.open(QIODevice::ReadOnly) && copy.size() == bytes.size() && copy.readAll() == bytes)
            return {copy.fileName(), {}, {}};
    }
    QDir().mkpath(folder.path());
    const QString path = asideName(listName);
    if (const auto failure = FileWriter::replaceNow(path, bytes, OwnFiles::fileMode))
        return {std::nullopt, listName, *failure};
    return {path, {}, {}};
}
