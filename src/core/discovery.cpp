/*
 * Builds account proposals by testing the default profile, then each matching home folder, for a
 * login.
 */
#include "discovery.h"

#include "credentials.h"
#include "firstcharacter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString profilePrefix = QStringLiteral(".claude");

Account proposedAccount(const QString &name, const std::optional<QString> &configDir)
{
    // The id is new on each call, so a second discovery proposes the same profile under another
    // id.
    return Account{QUuid::createUuid(), name, firstCharacter(name).toUpper(), configDir, std::nullopt};
}

// ".claude-work" is "Work"; a name that is nothing but the prefix stays as it is.
QString accountName(const QString &folderName)
{
    QString rest = folderName;
    // The longer prefix goes first; otherwise ".claude-work" would leave "-work".
    rest.remove(QStringLiteral(".claude-")).remove(profilePrefix);
    return rest.isEmpty() ? folderName : upperCasedFirst(rest);
}

QStringList homeEntriesByCodePoint()
{
    QStringList names = QDir(QDir::homePath())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::NoSort);
    // QString's own order compares UTF-16 units, which would put characters above U+FFFF before
    // those from U+E000 on.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    return names;
}

}

QList<Account> discoverAccounts()
{
    QList<Account> accounts;
    if (hasCredential(std::nullopt))
        accounts << proposedAccount(QStringLiteral("Claude (default)"), std::nullopt);

    for (const QString &name : homeEntriesByCodePoint()) {
        // The bare ".claude" is the default profile's folder, already covered above.
        if (!name.startsWith(profilePrefix) || name == profilePrefix)
            continue;
        const QString folder = QDir::homePath() + QLatin1Char('/') + name;
        // The folder test comes first and spares plain files such as ".claude.json" a run of the
        // Keychain tool.
        if (!QFileInfo(folder).isDir() || !hasCredential(folder))
            continue;
        accounts << proposedAccount(accountName(name), folder);
    }
    return accounts;
}
