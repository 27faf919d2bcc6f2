#include "workspacesettingswriter.h"

#include "filewriter.h"
#include "projectgit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

const QString configDirVariable = QStringLiteral("CLAUDE_CONFIG_DIR");

void dropClaudeCodeVariable(QJsonObject &settings)
{
    const QString key = QStringLiteral("claudeCode.environmentVariables");
    const QJsonValue value = settings.value(key);
    if (!value.isArray())
        return;
    const QJsonArray list = value.toArray();
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); }))
        return;
    QJsonArray kept;
    for (const QJsonValue &entry : list) {
        if (entry.toObject().value(QLatin1String("name")) != configDirVariable)
            kept.append(entry);
    }
    if (kept.isEmpty())
        settings.remove(key);
    else
        settings.insert(key, kept);
}

void dropTerminalVariable(QJsonObject &settings)
{
    const QString key = QStringLiteral("terminal.integrated.env.osx");
    const QJsonValue value = settings.value(key);
    if (!value.isObject())
        return;
    QJsonObject environment = value.toObject();
    environment.remove(configDirVariable);
    if (environment.isEmpty())
        settings.remove(key);
    else
        settings.insert(key, environment);
}

QByteArray serialized(const QJsonObject &settings)
{
    // QJsonObject keeps its keys sorted at every level and the writer leaves "/" as it is.
    QByteArray bytes = QJsonDocument(settings).toJson(QJsonDocument::Indented);
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes + '\n';
}

}

QString description(const WriteSettingsError &error)
{
    if (const auto *settingsError = std::get_if<WorkspaceSettingsError>(&error))
        return description(*settingsError);
    return std::get<FileSystemError>(error).description;
}

Result<std::monostate, WriteSettingsError> writeWorkspaceSettings(const QString &folder,
                                                                  const std::optional<QString> &configDir)
{
    WorkspaceSettings current = readWorkspaceSettings(folder);
    if (!current.readable)
        return WriteSettingsError(WorkspaceSettingsError::unreadable);

    QJsonObject &settings = current.settings;
    if (configDir)
        settings.insert(QStringLiteral("quotaring.configDir"), *configDir);
    else
        settings.remove(QStringLiteral("quotaring.configDir"));
    settings.remove(QStringLiteral("gaugelet.configDir"));
    settings.remove(QStringLiteral("limitbird.configDir"));
    dropClaudeCodeVariable(settings);
    dropTerminalVariable(settings);

    const QString path = workspaceSettingsPath(folder);
    const bool existed = QFileInfo::exists(path);
    const QString backup = path + QStringLiteral(".quotaring-backup");
    if (existed && !QFileInfo::exists(backup))
        QFile::copy(path, backup);

    if (!QDir().mkpath(folder + QStringLiteral("/.vscode")))
        return WriteSettingsError(FileSystemError{QStringLiteral("The folder “.vscode” couldn’t be created.")});

    if (const auto failure = FileWriter::replaceNow(path, serialized(settings))) {
        return WriteSettingsError(
            FileSystemError{QStringLiteral("The file “settings.json” couldn’t be saved: %1.").arg(*failure)});
    }

    if (!existed)
        addGitExclude(folder);
    return std::monostate();
}
