/*
 * Records the chosen profile folder in a project's .vscode/settings.json. The settings are read as
 * text-preserving values, edited in memory, sorted, and parsed back for comparison before anything
 * on disk is touched. Then the backup, the folder and the new file follow in that order. The
 * outcome is either an empty success or an error that description turns into words.
 */
#include "workspacesettingswriter.h"

#include "filewriter.h"
#include "projectgit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString configDirVariable = QStringLiteral("CLAUDE_CONFIG_DIR");

bool isObject(const JsonText &value)
{
    return value.isObject();
}

void dropClaudeCodeVariable(JsonText &settings)
{
    const QString key = QStringLiteral("claudeCode.environmentVariables");
    const JsonText *value = settings.member(key);
    // settingsConfigDir ignores an array of this kind too, so it names no folder and can stay as
    // it is.
    if (!value || !value->isArray() || !std::all_of(value->elements.begin(), value->elements.end(), isObject))
        return;
    // The edit is made on a copy, as value points into the settings that are changed below.
    JsonText kept = *value;
    kept.elements.removeIf([](const JsonText &entry) {
        const JsonText *name = entry.member(QStringLiteral("name"));
        return name && name->isString() && name->stringValue() == configDirVariable;
    });
    // An array left with no entries goes together with its key; otherwise the other variables are
    // put back.
    if (kept.elements.isEmpty())
        settings.removeMembers(key);
    else
        settings.setMember(key, kept);
}

void dropTerminalVariable(JsonText &settings)
{
    const QString key = QStringLiteral("terminal.integrated.env.osx");
    const JsonText *value = settings.member(key);
    if (!value || !value->isObject())
        return;
    JsonText environment = *value;
    // Only this variable goes; others set for the terminal are kept, and the key disappears when
    // none remain.
    environment.removeMembers(configDirVariable);
    if (environment.members.isEmpty())
        settings.removeMembers(key);
    else
        settings.setMember(key, environment);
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
    WorkspaceSettingsText current = readWorkspaceSettingsText(folder);
    if (!current.readable)
        return WriteSettingsError(WorkspaceSettingsError::unreadable);
    if (!current.exact)
        return WriteSettingsError(WorkspaceSettingsError::inexact);

    JsonText &settings = current.settings;
    // With no folder chosen the key is removed rather than set to an empty string. The older forms
    // below must go as well, or settingsConfigDir would fall back to them and still find a folder.
    if (configDir)
        settings.setMember(QStringLiteral("quotaring.configDir"), JsonText::string(*configDir));
    else
        settings.removeMembers(QStringLiteral("quotaring.configDir"));
    settings.removeMembers(QStringLiteral("gaugelet.configDir"));
    settings.removeMembers(QStringLiteral("limitbird.configDir"));
    dropClaudeCodeVariable(settings);
    dropTerminalVariable(settings);

    // What is written must read back as exactly these values.
    const JsonText written = settings.sorted();
    const QString text = written.indentedText() + QLatin1Char('\n');
    // A text that doesn't parse gives an empty optional, which differs from the written value too,
    // so both cases stop here with the file untouched.
    if (JsonText::parse(text) != std::optional(written))
        return WriteSettingsError(WorkspaceSettingsError::inexact);

    const QString path = workspaceSettingsPath(folder);
    // Noted before the write, since afterwards the file exists in either case and the git step
    // couldn't tell a new one.
    const bool existed = QFileInfo::exists(path);
    const QString backup = path + QStringLiteral(".quotaring-backup");
    // A backup already there is left alone, so later writes don't replace the earlier copy.
    if (existed && !QFileInfo::exists(backup))
        QFile::copy(path, backup);

    // Succeeds as well when the folder already exists.
    if (!QDir().mkpath(folder + QStringLiteral("/.vscode")))
        return WriteSettingsError(FileSystemError{QStringLiteral("The folder “.vscode” couldn’t be created.")});

    if (const auto failure = FileWriter::replaceNow(path, text.toUtf8())) {
        return WriteSettingsError(
            FileSystemError{QStringLiteral("The file “settings.json” couldn’t be saved: %1.").arg(*failure)});
    }

    if (!existed)
        addGitExclude(folder);
    return std::monostate();
}
