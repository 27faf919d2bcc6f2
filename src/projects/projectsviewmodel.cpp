/*
 * Turns the account store and the project store into the rows, main area and banner that the
 * projects page binds to. A change of the pinned or recent folders goes through followProjects,
 * which matches rows by canonical path so that a folder still listed in its section keeps its row
 * object. Account changes pass through a OncePerTurn and only refresh the rows already there.
 * Replacing either store drops the old rows first and then builds new ones. Rows leave the model
 * before rowsChanged is emitted and are handed to deleteLater after it.
 */
#include "projectsviewmodel.h"

#include "accountstore.h"
#include "onceperturn.h"
#include "projectrowmodel.h"
#include "projectstore.h"
#include "projectsview.h"
#include "text.h"

#include <utility>

namespace {

ProjectsView::Banner bannerOf(const ProjectStore *projects)
{
    return projects ? ProjectsView::banner(projects->lastError(), projects->lastChange()) : ProjectsView::Banner{};
}

}

ProjectsViewModel::MainArea ProjectsViewModel::areaFor(int accounts, int pinned, int recents)
{
    // Tested first, so the hint about accounts shows even when there are folders to list.
    if (accounts == 0)
        return MainArea::NoAccountsHint;
    if (pinned == 0 && recents == 0)
        return MainArea::EmptyState;
    return MainArea::Sections;
}

void ProjectsViewModel::setStore(AccountStore *store)
{
    // The account signal is connected to m_followAccounts rather than to this, so that is the
    // receiver to disconnect.
    if (m_store)
        disconnect(m_store, nullptr, m_followAccounts, nullptr);
    m_store = store;
    // Rows hold the stores they were made with.
    dropRows();
    if (m_store)
        connect(m_store, &AccountStore::accountsChanged, m_followAccounts, &OncePerTurn::request);
    emit storesChanged();
    followProjects();
}

void ProjectsViewModel::setProjects(ProjectStore *projects)
{
    if (m_projects)
        disconnect(m_projects, nullptr, this, nullptr);
    m_projects = projects;
    dropRows();
    if (m_projects) {
        for (auto signal : {&ProjectStore::pinnedChanged, &ProjectStore::recentsChanged})
            connect(m_projects, signal, this, &ProjectsViewModel::followProjects);
        for (auto signal : {&ProjectStore::isLoadingChanged, &ProjectStore::lastErrorChanged,
                            &ProjectStore::lastChangeChanged})
            connect(m_projects, signal, this, &ProjectsViewModel::changed);
    }
    emit storesChanged();
    followProjects();
}

ProjectsViewModel::MainArea ProjectsViewModel::mainArea() const
{
    // The recent count is what remains after the pinned rows: 5 rows with 2 pinned leave 3.
    return areaFor(m_store ? int(m_store->accounts().size()) : 0, pinnedCount(), m_rows->count() - pinnedCount());
}

bool ProjectsViewModel::isLoading() const
{
    return m_projects && m_projects->isLoading();
}

double ProjectsViewModel::listHeight() const
{
    return ProjectsView::listHeight(m_rows->count());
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

void ProjectsViewModel::followAccounts()
{
    // The cast holds because the model's rows come from placeRows, which puts in nothing but
    // ProjectRowModel objects.
    for (QObject *row : m_rows->rows())
        static_cast<ProjectRowModel *>(row)->followAccounts();
    emit changed();
}

void ProjectsViewModel::followProjects()
{
    const int before = m_rows->count();
    QList<QObject *> dropped;
    const QList<QObject *> pinned =
        placeRows(m_projects ? m_projects->pinned() : QList<ProjectInfo>(), m_pinnedByPath, dropped);
    const QList<QObject *> recent =
        placeRows(m_projects ? m_projects->recents() : QList<ProjectInfo>(), m_recentByPath, dropped);
    m_rows->setRows(pinned + recent);
    // A folder that moves between the sections can leave the count as it was, but its old row is
    // then in dropped, so the new pinnedCount is still announced.
    if (!dropped.isEmpty() || m_rows->count() != before)
        emit rowsChanged();
    // After the view let go of their delegates, whose deletion is queued first.
    for (QObject *row : dropped)
        row->deleteLater();
    emit changed();
}

void ProjectsViewModel::dropRows()
{
    // Copied before the model is emptied, as the rows are still needed for deletion below.
    const QList<QObject *> dropped = m_rows->rows();
    m_rows->setRows({});
    m_pinnedByPath.clear();
    m_recentByPath.clear();
    emit rowsChanged();
    for (QObject *row : dropped)
        row->deleteLater();
}

QList<QObject *> ProjectsViewModel::placeRows(const QList<ProjectInfo> &projects,
                                              QHash<QString, ProjectRowModel *> &shown, QList<QObject *> &dropped)
{
    QHash<QString, ProjectRowModel *> placed;
    QHash<QString, int> copies;
    QList<QObject *> rows;
    for (const ProjectInfo &project : projects) {
        // A folder listed twice keeps two rows: the n-th copy takes the n-th copy's row.
        const QString path = canonical(project.path);
        // The first copy of a folder gets the number 0 and the second 1. No path contains a null
        // character, so path and number can't run together into another folder's key.
        const QString key = path + QChar(0) + QString::number(copies[path]++);
        // Taking the row out of shown means that whatever is left there after the loop is no
        // longer listed.
        ProjectRowModel *row = shown.take(key);
        if (row)
            row->setProject(project);
        else
            row = new ProjectRowModel(m_store, m_projects, project, this);
        placed.insert(key, row);
        rows.append(row);
    }
    for (ProjectRowModel *row : std::as_const(shown))
        dropped.append(row);
    shown = placed;
    return rows;
}
