#pragma once

// Editor state databases for tests, made with SQLite's C interface.

#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <sqlite3.h>

inline QString cursorDatabase() { return testHome().home() + "/.config/Cursor/User/globalStorage/state.vscdb"; }
inline QString codeDatabase() { return testHome().home() + "/.config/Code/User/globalStorage/state.vscdb"; }

inline void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

// How the history row is stored in a test database.
enum class Row { blob, text, null, none, noTable };

// Writes an editor state database the way the editors keep it: key-value
// rows in "ItemTable", the history as one JSON value.
inline void makeStateDatabase(const QString &path, const QByteArray &history, Row row = Row::blob)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot create %s", qPrintable(path));
    exec(db, "PRAGMA synchronous = OFF");
    if (row != Row::noTable) {
        exec(db, "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB)");
        exec(db, "INSERT INTO ItemTable VALUES ('workbench.panel', '{}')");
    }
    if (row == Row::blob || row == Row::text || row == Row::null) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ItemTable VALUES ('history.recentlyOpenedPathsList', ?)", -1, &insert,
                           nullptr);
        if (row == Row::blob)
            sqlite3_bind_blob(insert, 1, history.constData(), int(history.size()), SQLITE_TRANSIENT);
        else if (row == Row::text)
            sqlite3_bind_text(insert, 1, history.constData(), int(history.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(insert, 1);
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("cannot insert the history");
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

inline QByteArray historyOf(const QStringList &folderUris)
{
    QJsonArray entries;
    for (const QString &uri : folderUris)
        entries.append(QJsonObject{{"folderUri", uri}});
    entries.append(QJsonObject{{"fileUri", "file:///tmp/a.txt"}});
    return QJsonDocument(QJsonObject{{"entries", entries}}).toJson(QJsonDocument::Compact);
}

inline QString uriOf(const QString &path) { return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()); }

inline QStringList urisOf(const QStringList &paths)
{
    QStringList uris;
    for (const QString &path : paths)
        uris.append(uriOf(path));
    return uris;
}

// Existing project folders p0, p1, … under the home folder.
inline QStringList makeFolders(const QString &prefix, int count)
{
    QStringList folders;
    for (int i = 0; i < count; ++i) {
        folders.append(testHome().home() + "/projects/" + prefix + QString::number(i));
        QDir().mkpath(folders.last());
    }
    return folders;
}
