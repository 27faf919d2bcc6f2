#pragma once

#include "account.h"
#include "projectinfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The two lists a reload publishes.
struct ProjectLists {
    QList<ProjectInfo> pinned;
    QList<ProjectInfo> recents;
};

// The projects feature's observable state: the user's own project folders
// ("projects.v1", newest first), the editors' recent folders, and for each the
// account its workspace settings name. Lives on the main thread; all disk and
// process work runs on the thread pool and is awaited.
class ProjectStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<ProjectInfo> pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(QList<ProjectInfo> recents READ recents NOTIFY recentsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString lastChange READ lastChangeText NOTIFY lastChangeChanged)

public:
    // Asks the user for folders; nothing when the chooser was cancelled.
    using FolderChooser = std::function<std::optional<QStringList>()>;

    explicit ProjectStore(QObject *parent = nullptr);

    QList<ProjectInfo> pinned() const { return m_pinned; }
    QList<ProjectInfo> recents() const { return m_recents; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> lastError() const { return m_lastError; }
    std::optional<QString> lastChange() const { return m_lastChange; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString lastChangeText() const { return m_lastChange.value_or(QString()); }
    QStringList pinnedPaths() const { return m_pinnedPaths; }

    // Rebuilds both lists in the background and publishes them. Reloads may
    // overlap; only the newest publishes.
    QCoro::Task<> reload();
    // Stores the folders the user chooses, then reloads.
    void addFolders();
    void remove(const ProjectInfo &project);
    // Records the account's profile folder (none: the default profile) in the
    // project's workspace settings, then reloads.
    QCoro::Task<> assign(ProjectInfo project, std::optional<Account> account);

    // The lists for these stored paths, read from the disk and the editors' history. Blocks.
    static ProjectLists loadProjects(const QStringList &storedPaths);

    // The folder dialog by default.
    void setFolderChooser(FolderChooser chooser);

signals:
    void pinnedChanged();
    void recentsChanged();
    void isLoadingChanged();
    void lastErrorChanged();
    void lastChangeChanged();

private:
    void storeAtFront(const QString &path);
    void savePinnedPaths();
    void setLastError(const std::optional<QString> &text);
    void setLastChange(const std::optional<QString> &text);
    void setIsLoading(bool loading);

    QList<ProjectInfo> m_pinned;
    QList<ProjectInfo> m_recents;
    bool m_isLoading = false;
    int m_loadGeneration = 0;
    int m_loadsRunning = 0;
    std::optional<QString> m_lastError;
    std::optional<QString> m_lastChange;
    QStringList m_pinnedPaths;
    FolderChooser m_chooseFolders;
};
