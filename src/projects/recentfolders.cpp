/*
 * Reads the folders that the editors opened recently out of their SQLite state databases.
 * historyDocument fetches one JSON value, readRecentFolders parses it and turns the entries with a
 * folder URI into local paths, and recentProjects goes through the databases in order until it has
 * enough existing folders. A failure along the way gives an empty list instead of an error, so an
 * unusable database doesn't keep the next one from being read.
 */
#include "recentfolders.h"

#include "projectinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace {

const char *const historyQuery = "SELECT value FROM ItemTable WHERE key = 'history.recentlyOpenedPathsList' LIMIT 1";

// The editors' databases under the home folder, in the order they are consulted.
const char *const stateDatabases[] = {
    ".config/Cursor/User/globalStorage/state.vscdb",
    ".config/Code/User/globalStorage/state.vscdb",
};

// A "file:" URI for SQLite. The path is percent-encoded by QUrl, "?" and "#"
// included, so no file name can add or change the URI's parameters.
QByteArray readOnlyUri(const QString &databasePath)
{
    // With immutable=1 SQLite takes no locks and ignores a write-ahead log, so changes the editor
    // hasn't yet moved into the main file don't show up.
    return QUrl::fromLocalFile(databasePath).toEncoded() + QByteArrayLiteral("?mode=ro&immutable=1");
}

QByteArray historyDocument(const QString &databasePath)
{
    sqlite3 *db = nullptr;
    // Stays null unless a row with a value is found, which is how the caller tells a failure.
    QByteArray document;
    if (sqlite3_open_v2(readOnlyUri(databasePath).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, historyQuery, -1, &statement, nullptr) == SQLITE_OK) {
            if (sqlite3_step(statement) == SQLITE_ROW) {
                const void *blob = sqlite3_column_blob(statement, 0);
                // The bytes belong to the statement and are gone once it is finalized, so they are
                // copied here.
                if (blob)
                    document = QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(statement, 0));
            }
            sqlite3_finalize(statement);
        }
    }
    // Also reached when opening failed, since SQLite may have allocated a handle even then;
    // closing a null one does nothing.
    sqlite3_close(db);
    return document;
}

std::optional<QString> folderPath(const QJsonValue &folderUri)
{
    // An entry without a folder URI arrives as an undefined value and is skipped here, like one
    // with another scheme.
    if (!folderUri.isString() || !folderUri.toString().startsWith(QLatin1String("file://")))
        return std::nullopt;
    const QUrl url(folderUri.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString path = url.path(QUrl::FullyDecoded);
    // "/home/a/" becomes "/home/a", while the root "/" is kept.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

}

QStringList readRecentFolders(const QString &databasePath)
{
    const QByteArray document = historyDocument(databasePath);
    if (document.isNull())
        return {};
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return {};
    const QJsonValue entries = json.object().value(QLatin1String("entries"));
    if (!entries.isArray())
        return {};
    const QJsonArray list = entries.toArray();
    // A single entry that is no object discards the whole history.
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); }))
        return {};

    QStringList folders;
    for (const QJsonValue &entry : list) {
        if (const auto path = folderPath(entry.toObject().value(QLatin1String("folderUri"))))
            folders.append(*path);
    }
    return folders;
}

QStringList recentProjects(int limit)
{
    QStringList result;
    // Needed because the limit is tested after appending: a limit of 0 would otherwise return one
    // folder.
    if (limit <= 0)
        return result;
    for (const char *relative : stateDatabases) {
        const QString database = QDir::homePath() + QLatin1Char('/') + QLatin1String(relative);
        if (!QFileInfo::exists(database))
            continue;
        for (const QString &path : readRecentFolders(database)) {
            // The result carries over between databases, so a folder listed by both keeps its
            // place from the first.
            if (containsPath(result, path) || !QFileInfo::exists(path))
                continue;
            result.append(path);
            if (result.size() >= limit)
                return result;
        }
    }
    return result;
}
