#include "benchhome.h"

#include "settings.h"
#include "storedjson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <sqlite3.h>

namespace {
void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The editor's recent folders, as Code keeps them.
bool writeRecentFolders(const QString &home, const QStringList &folders)
{
    QJsonArray entries;
    for (const QString &folder : folders)
        entries.append(QJsonObject{{"folderUri", QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded())}});
    const QByteArray history = QJsonDocument(QJsonObject{{"entries", entries}}).toJson(QJsonDocument::Compact);
    const QString path = home + QStringLiteral("/.config/Code/User/globalStorage/state.vscdb");
    QDir().mkpath(QFileInfo(path).path());
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    exec(db, "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB)");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ItemTable VALUES ('history.recentlyOpenedPathsList', ?)", -1, &insert, nullptr);
    sqlite3_bind_blob(insert, 1, history.constData(), int(history.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return done;
}

}

void useBenchHome(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.toUtf8());
}

bool prepareInChild(const QString &home, const QStringList &arguments)
{
    useBenchHome(home);
    return QProcess::execute(QCoreApplication::applicationFilePath(), arguments) == 0;
}

std::optional<QList<Account>> prepareBenchHome(const QString &home, int accountCount, int folderCount)
{
    useBenchHome(home);
    QList<Account> accounts;
    for (int i = 0; i < accountCount; ++i) {
        const QString folder = home + QStringLiteral("/.claude-%1").arg(i);
        accounts.append({QUuid::createUuid(), QStringLiteral("Account %1").arg(i), QString::number(i), folder,
                         std::nullopt});
        const QJsonObject login{{"accessToken", QStringLiteral("token-%1").arg(i)}, {"subscriptionType", "pro"}};
        QDir().mkpath(folder);
        QFile credentials(folder + QStringLiteral("/.credentials.json"));
        if (!credentials.open(QIODevice::WriteOnly))
            return std::nullopt;
        credentials.write(QJsonDocument(QJsonObject{{"claudeAiOauth", login}}).toJson());
    }
    QStringList pinned, recent;
    for (int i = 0; i < folderCount; ++i) {
        pinned.append(home + QStringLiteral("/projects/pinned-%1").arg(i));
        recent.append(home + QStringLiteral("/projects/recent-%1").arg(i));
    }
    for (const QString &folder : pinned + recent)
        QDir().mkpath(folder);
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
    settings.setBool(QStringLiteral("migratedFromGaugelet"), true);
    settings.setStringList(QStringLiteral("projects.v1"), pinned);
    settings.sync();
    if (!writeRecentFolders(home, recent))
        return std::nullopt;
    return accounts;
}

