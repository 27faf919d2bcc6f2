/*
 * Reads a project's .vscode/settings.json and works out which profile folder it names.
 * readWorkspaceSettingsText reads the disk, strips comments and parses; readWorkspaceSettings
 * reduces its result to a plain JSON object, the form settingsConfigDir searches key by key. A
 * missing or blank file counts as readable and empty, whereas a failed read or a document that is
 * no object is reported as unreadable.
 */
#include "workspacesettings.h"

#include "jsoncomments.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString configDirVariable = QStringLiteral("CLAUDE_CONFIG_DIR");

std::optional<QString> nonEmptyPath(const QJsonValue &value)
{
    return value.isString() ? chosenProfileFolder(value.toString()) : std::nullopt;
}

}

QString description(WorkspaceSettingsError error)
{
    switch (error) {
    case WorkspaceSettingsError::unreadable:
        return QStringLiteral("its .vscode/settings.json couldn't be read safely, so it was left unchanged. "
                              "Use the switcher inside Cursor instead.");
    case WorkspaceSettingsError::inexact:
        return QStringLiteral("its .vscode/settings.json holds bytes that aren't UTF-8 text, which can't be written "
                              "back as they are, so it was left unchanged. Use the switcher inside Cursor instead.");
    }
    Q_UNREACHABLE();
}

QString workspaceSettingsPath(const QString &folder)
{
    return folder + QStringLiteral("/.vscode/settings.json");
}

WorkspaceSettingsText readWorkspaceSettingsText(const QString &folder)
{
    WorkspaceSettingsText unreadable;
    unreadable.readable = false;
    const QString path = workspaceSettingsPath(folder);
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    const QByteArray bytes = file.readAll();
    // readAll gives no sign of its own when it fails, so without this test a file that couldn't be
    // read would pass for a blank one.
    if (file.error() != QFileDevice::NoError)
        return unreadable;

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    WorkspaceSettingsText settings;
    // Must follow the decoding, as the decoder only knows about bad bytes once it has gone over
    // them.
    settings.exact = !utf8.hasError();
    if (text.trimmed().isEmpty())
        return settings;
    const std::optional<JsonText> document = JsonText::parse(stripJSONComments(text));
    if (!document || !document->isObject())
        return unreadable;
    settings.settings = *document;
    return settings;
}

WorkspaceSettings readWorkspaceSettings(const QString &folder)
{
    const WorkspaceSettingsText text = readWorkspaceSettingsText(folder);
    // The exact flag is dropped: a file with bad bytes can still be read, only not written back.
    return {text.settings.toJsonValue().toObject(), text.readable};
}

std::optional<QString> settingsConfigDir(const QJsonObject &settings)
{
    // The first of these keys that is present decides. If its string gives no folder, the answer
    // is no folder, and the environment settings below aren't consulted.
    for (const char *key : {"quotaring.configDir", "gaugelet.configDir", "limitbird.configDir"}) {
        const QJsonValue value = settings.value(QLatin1String(key));
        if (value.isUndefined())
            continue;
        if (value.isString())
            return chosenProfileFolder(value.toString());
        // A value that is no string ends the search of these keys, older names included, and moves
        // on to the terminal environment.
        break;
    }

    const QJsonValue terminal = settings.value(QLatin1String("terminal.integrated.env.osx"));
    if (terminal.isObject()) {
        // Unlike the keys above, a variable that gives no folder here lets the search go on.
        if (const auto path = nonEmptyPath(terminal.toObject().value(configDirVariable)))
            return path;
    }

    const QJsonValue variables = settings.value(QLatin1String("claudeCode.environmentVariables"));
    if (variables.isArray()) {
        const QJsonArray list = variables.toArray();
        // One entry that is no object makes the whole array count for nothing.
        const bool allObjects = std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); });
        if (allObjects) {
            for (const QJsonValue &entry : list) {
                const QJsonObject variable = entry.toObject();
                // The first entry with this name decides, even when its value gives no folder.
                if (variable.value(QLatin1String("name")) == configDirVariable)
                    return nonEmptyPath(variable.value(QLatin1String("value")));
            }
        }
    }
    return std::nullopt;
}
