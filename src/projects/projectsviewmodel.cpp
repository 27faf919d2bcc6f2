#include "projectsviewmodel.h"

#include "accountstore.h"
#include "projectrowmodel.h"
#include "projectstore.h"
#include "projectsview.h"

#include <algorithm>

namespace {

int accountCount(const AccountStore *store)
{
    return store ? int(store->accounts().size()) : 0;
}

ProjectsView::MainArea mainAreaOf(const AccountStore *store, const ProjectStore *projects)
{
    return ProjectsView::mainArea(accountCount(store), projects ? int(projects->pinned().size()) : 0,
                                  projects ? int(projects->recents().size()) : 0);
}

ProjectsView::Banner bannerOf(const ProjectStore *projects)
{
    return projects ? ProjectsView::banner(projects->lastError(), projects->lastChange()) : ProjectsView::Banner{};
}

}

void ProjectsViewModel::setStore(AccountStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, m_followStore, nullptr);
    m_store = store;
    // Rows hold the stores they were made with.
    dropRows();
    if (m_store)
        connect(m_store, &AccountStore::changed, m_followStore, &OncePerTurn::request);
    emit storesChanged();
    redraw();
}

void ProjectsViewModel::setProjects(ProjectStore *projects)
{
    if (m_projects)
        disconnect(m_projects, nullptr, this, nullptr);
    m_projects = projects;
    dropRows();
    if (m_projects) {
        for (auto signal : {&ProjectStore::pinnedChanged, &ProjectStore::recentsChanged, &ProjectStore::isLoadingChanged,
                            &ProjectStore::lastErrorChanged, &ProjectStore::lastChangeChanged})
            connect(m_projects, signal, this, &ProjectsViewModel::redraw);
    }
    emit storesChanged();
    redraw();
}

bool ProjectsViewModel::showsNoAccountsHint() const
{
    return mainAreaOf(m_store, m_projects) == ProjectsView::MainArea::noAccountsHint;
}

bool ProjectsViewModel::showsEmptyState() const
{
    return mainAreaOf(m_store, m_projects) == ProjectsView::MainArea::emptyState;
}

bool ProjectsViewModel::showsSections() const
{
    return mainAreaOf(m_store, m_projects) == ProjectsView::MainArea::sections;
}

bool ProjectsViewModel::isLoading() const
{
    return m_projects && m_projects->isLoading();
}

double ProjectsViewModel::listHeight() const
{
    return ProjectsView::listHeight(int(m_pinnedRows.size() + m_recentRows.size()));
}

bool ProjectsViewModel::showsBanner() const
{
    return bannerOf(m_projects).kind != ProjectsView::Banner::Kind::none;
}

bool ProjectsViewModel::bannerIsError() const
{
    return bannerOf(m_projects).kind == ProjectsView::Banner::Kind::error;
}

QString ProjectsViewModel::bannerText() const
{
    return bannerOf(m_projects).text;
}

void ProjectsViewModel::reload()
{
    if (m_projects)
        m_projects->reload();
}

void ProjectsViewModel::addFolders()
{
    if (m_projects)
        m_projects->addFolders();
}

void ProjectsViewModel::redraw()
{
    const QList<QObject *> pinned = rowsFor(m_projects ? m_projects->pinned() : QList<ProjectInfo>(), m_pinnedRows);
    const QList<QObject *> recents = rowsFor(m_projects ? m_projects->recents() : QList<ProjectInfo>(), m_recentRows);
    if (pinned != m_pinnedRows || recents != m_recentRows) {
        const QList<QObject *> before = m_pinnedRows + m_recentRows;
        m_pinnedRows = pinned;
        m_recentRows = recents;
        emit rowsChanged();
        // After the view let go of their delegates, whose deletion is queued first.
        for (QObject *row : before) {
            if (!pinned.contains(row) && !recents.contains(row))
                row->deleteLater();
        }
    }
    emit changed();
}

void ProjectsViewModel::dropRows()
{
    const QList<QObject *> before = m_pinnedRows + m_recentRows;
    m_pinnedRows.clear();
    m_recentRows.clear();
    emit rowsChanged();
    for (QObject *row : before)
        row->deleteLater();
}

QList<QObject *> ProjectsViewModel::rowsFor(const QList<ProjectInfo> &projects, const QList<QObject *> &shown)
{
    QList<QObject *> rows;
    for (const ProjectInfo &project : projects) {
        const auto same = std::find_if(shown.begin(), shown.end(), [&](QObject *row) {
            return !rows.contains(row) && canonicallyEqual(static_cast<ProjectRowModel *>(row)->path(), project.path);
        });
        if (same != shown.end()) {
            auto *row = static_cast<ProjectRowModel *>(*same);
            row->setProject(project);
            rows.append(row);
        } else {
            rows.append(new ProjectRowModel(m_store, m_projects, project, this));
        }
    }
    return rows;
}
