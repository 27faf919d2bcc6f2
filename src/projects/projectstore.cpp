#include "projectstore.h"

#include "folderchooser.h"
#include "projectgit.h"
#include "recentfolders.h"
#include "settings.h"
#include "workspacesettings.h"
#include "workspacesettingswriter.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace {

const QString storedListKey = QStringLiteral("projects.v1");
constexpr int recentCandidates = 40;
constexpr int recentsShown = 12;

ProjectInfo readProject(const QString &path, bool pinned)
{
    const WorkspaceSettings settings = readWorkspaceSettings(path);
    ProjectInfo project;
    project.path = path;
    project.configDir = settings.readable ? settingsConfigDir(settings.settings) : std::nullopt;
    project.unreadable = !settings.readable;
    project.trackedInGit = isSettingsTrackedInGit(path);
    project.pinned = pinned;
    return project;
}

}

ProjectStore::ProjectStore(QObject *parent)
    : QObject(parent),
      m_pinnedPaths(Settings().stringListValue(storedListKey).value_or(QStringList())),
      m_chooseFolders(chooseProjectFolders)
{
}

ProjectLists ProjectStore::loadProjects(const QStringList &storedPaths)
{
    QStringList pinnedPaths;
    for (const QString &path : storedPaths) {
        if (QFileInfo::exists(path))
            pinnedPaths.append(path);
    }
    QStringList recentPaths;
    for (const QString &path : recentProjects(recentCandidates)) {
        if (!containsPath(storedPaths, path))
            recentPaths.append(path);
        if (recentPaths.size() == recentsShown)
            break;
    }

    ProjectLists lists;
    for (const QString &path : pinnedPaths)
        lists.pinned.append(readProject(path, true));
    for (const QString &path : recentPaths)
        lists.recents.append(readProject(path, false));
    return lists;
}

// Loads can overlap and finish in any order: only the newest publishes, and
// the store reports loading until every load has ended.
QCoro::Task<> ProjectStore::reload()
{
    const int generation = ++m_loadGeneration;
    ++m_loadsRunning;
    setIsLoading(true);
    const QStringList stored = m_pinnedPaths;
    QPointer self(this);
    const ProjectLists lists = co_await QtConcurrent::run(&ProjectStore::loadProjects, stored);
    if (!self)
        co_return;
    --m_loadsRunning;
    if (generation == m_loadGeneration) {
        // Both lists in place first: whoever follows one sees the other as loaded.
        m_pinned = lists.pinned;
        m_recents = lists.recents;
        emit pinnedChanged();
        emit recentsChanged();
    }
    if (m_loadsRunning == 0)
        setIsLoading(false);
}

void ProjectStore::addFolders()
{
    const std::optional<QStringList> chosen = m_chooseFolders();
    if (!chosen)
        return;
    for (const QString &path : *chosen)
        storeAtFront(path);
    reload();
}

void ProjectStore::remove(const ProjectInfo &project)
{
    m_pinnedPaths.removeIf([&](const QString &path) { return canonicallyEqual(path, project.path); });
    savePinnedPaths();
    reload();
}

QCoro::Task<> ProjectStore::assign(ProjectInfo project, std::optional<Account> account)
{
    const std::optional<QString> configDir = account ? account->configDir : std::nullopt;
    QPointer self(this);
    const auto written = co_await QtConcurrent::run(writeWorkspaceSettings, project.path, configDir);
    if (!self)
        co_return;
    const QString name = folderName(project.path);
    if (written.ok()) {
        storeAtFront(project.path);
        setLastError(std::nullopt);
        setLastChange(name + QStringLiteral(" → ") + (account ? account->name : QStringLiteral("default profile"))
                      + QStringLiteral(". If it's open in Cursor, reload that window."));
    } else {
        setLastError(name + QStringLiteral(": ") + description(written.error()));
    }
    co_await reload();
}

void ProjectStore::setFolderChooser(FolderChooser chooser)
{
    m_chooseFolders = std::move(chooser);
}

void ProjectStore::storeAtFront(const QString &path)
{
    if (containsPath(m_pinnedPaths, path))
        return;
    m_pinnedPaths.prepend(path);
    savePinnedPaths();
}

void ProjectStore::savePinnedPaths()
{
    Settings().setStringList(storedListKey, m_pinnedPaths);
}

void ProjectStore::setLastError(const std::optional<QString> &text)
{
    m_lastError = text;
    emit lastErrorChanged();
}

void ProjectStore::setLastChange(const std::optional<QString> &text)
{
    m_lastChange = text;
    emit lastChangeChanged();
}

void ProjectStore::setIsLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}
