#include "editors.h"

#include "shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

struct EditorKind {
    const char *name;
    const char *tool;
    const char *extensionsFolder;
};

const EditorKind editorKinds[] = {
    {"Cursor", "cursor", ".cursor/extensions"},
    {"VS Code", "code", ".vscode/extensions"},
};

const char *const earlierSwitcherIds[] = {"gaugelet.claude-account-switcher", "limitbird.claude-account-switcher"};

struct ResourcesOverride {
    QMutex mutex;
    QString folder;
};

ResourcesOverride &resourcesOverride()
{
    static ResourcesOverride o;
    return o;
}

// Why a tool's install failed, in its own words where it gave some: the
// first line it wrote to its error output, else its exit status.
QString failureReason(const Shell::Result &result)
{
    if (result.status == -1)
        return QStringLiteral("it couldn't be started");
    const QStringList lines = QString::fromUtf8(result.stderrBytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        constexpr qsizetype longest = 200;
        return text.size() > longest ? text.left(longest - 1) + QChar(0x2026) : text;
    }
    return QStringLiteral("exit status ") + QString::number(result.status);
}

}

namespace Editors {

QList<Editor> installed()
{
    QList<Editor> editors;
    const QString home = QDir::homePath();
    for (const EditorKind &kind : editorKinds) {
        const QString tool = QStandardPaths::findExecutable(QLatin1String(kind.tool));
        if (tool.isEmpty())
            continue;
        editors.append({QLatin1String(kind.name), tool, tool, home + QLatin1Char('/') + QLatin1String(kind.extensionsFolder)});
    }
    return editors;
}

void open(const QString &folder)
{
    const QList<Editor> editors = installed();
    if (editors.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    else
        QProcess::startDetached(editors.first().app, {folder});
}

std::optional<QString> switcherPackageURL()
{
    const QDir resources(resourcesDirectory());
    for (const QString &name : resources.entryList({QStringLiteral("*.vsix")}, QDir::Files, QDir::Name)) {
        if (name.startsWith(QLatin1String("claude-account-switcher")))
            return resources.filePath(name);
    }
    return std::nullopt;
}

QString installSwitcher()
{
    const std::optional<QString> package = switcherPackageURL();
    if (!package)
        return QStringLiteral("The switcher package is missing from the app — rebuild it with make build.");
    const QList<Editor> editors = installed();
    if (editors.isEmpty())
        return QStringLiteral("Cursor or VS Code wasn't found: neither a cursor nor a code command is installed.");

    QStringList done;
    QStringList failed;
    for (const Editor &editor : editors) {
        for (const char *id : earlierSwitcherIds)
            Shell::run(editor.cli, {QStringLiteral("--uninstall-extension"), QLatin1String(id)});
        const Shell::Result install =
            Shell::run(editor.cli, {QStringLiteral("--install-extension"), *package, QStringLiteral("--force")});
        if (install.status == 0)
            done.append(editor.name);
        else
            failed.append(editor.name + QStringLiteral(" (") + failureReason(install) + QLatin1Char(')'));
    }

    QStringList sentences;
    if (!done.isEmpty())
        sentences.append(QStringLiteral("Installed in ") + done.join(QStringLiteral(" and "))
                         + QStringLiteral(". Reload open windows to see it."));
    if (!failed.isEmpty())
        sentences.append(QStringLiteral("Couldn't install in ") + failed.join(QStringLiteral(" and ")) + QLatin1Char('.'));
    return sentences.join(QLatin1Char(' '));
}

bool isSwitcherInstalled(const Editor &editor)
{
    const QStringList names = QDir(editor.extensionsDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return name.startsWith(QLatin1String("quotaring.claude-account-switcher-")); });
}

QString resourcesDirectory()
{
    {
        QMutexLocker lock(&resourcesOverride().mutex);
        if (!resourcesOverride().folder.isEmpty())
            return resourcesOverride().folder;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quotaring");
}

void setResourcesDirectory(const QString &folder)
{
    QMutexLocker lock(&resourcesOverride().mutex);
    resourcesOverride().folder = folder;
}

}
