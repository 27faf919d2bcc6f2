#include "migration.h"

#include "paths.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void migrateFromPreviousProduct()
{
    Settings settings;
    // Settings that cannot be read are no first run.
    if (settings.readFailure())
        return;
    if (settings.boolValue(QStringLiteral("migratedFromGaugelet")).value_or(false))
        return;
    settings.setBool(QStringLiteral("migratedFromGaugelet"), true);

    if (settings.dataValue(QStringLiteral("accounts.v1")))
        return;

    const Settings previous = Settings::previousEdition();
    if (!previous.exists())
        return;
    for (const QString &key : previous.keys()) {
        if (key.startsWith(QLatin1String("NS")) || key.startsWith(QLatin1String("Apple")))
            continue;
        settings.setRawValue(key, previous.rawValue(key));
    }
    settings.sync();

    const QString support = appSupportDirectory();
    const QString source = QFileInfo(support).dir().filePath(QStringLiteral("Gaugelet/usage-cache.json"));
    const QString destination = support + QStringLiteral("/usage-cache.json");
    if (!QFileInfo::exists(destination))
        QFile::copy(source, destination);
}
