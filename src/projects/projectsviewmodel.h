#pragma once

#include "accountstore.h"
#include "objectlistmodel.h"
#include "onceperturn.h"
#include "projectstore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ProjectRowModel;

// The projects page over the two stores: which main area shows, the rows of
// both sections, the outcome banner, and the page's own actions. Follows the
// store's account list only: no row shows usage.
class ProjectsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storesChanged)
    Q_PROPERTY(ProjectStore *projects READ projects WRITE setProjects NOTIFY storesChanged)
    Q_PROPERTY(MainArea mainArea READ mainArea NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(ObjectListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY rowsChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY rowsChanged)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY changed)
    Q_PROPERTY(bool bannerIsError READ bannerIsError NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)

public:
    // What the page shows between its intro and its footer.
    enum class MainArea { NoAccountsHint, EmptyState, Sections };
    Q_ENUM(MainArea)

    static MainArea areaFor(int accounts, int pinned, int recents);

    using QObject::QObject;

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    ProjectStore *projects() const { return m_projects; }
    void setProjects(ProjectStore *projects);

    MainArea mainArea() const;
    bool isLoading() const;
    // Rows of ProjectRowModel: the pinned folders', then the recent ones'.
    ObjectListModel *rows() const { return m_rows; }
    int pinnedCount() const { return int(m_pinnedByPath.size()); }
    double listHeight() const;
    bool showsBanner() const;
    bool bannerIsError() const;
    QString bannerText() const;

    // The page came on screen.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void addFolders();

signals:
    void storesChanged();
    // Rows came or went: a view lets go of the delegates of the rows that
    // went before they are deleted.
    void rowsChanged();
    // Anything else shown may have changed.
    void changed();

private:
    void followAccounts();
    void followProjects();
    void dropRows();
    // Rows for these folders, reusing the row already shown for a folder; the
    // rows no longer shown go in `dropped`.
    QList<QObject *> placeRows(const QList<ProjectInfo> &projects, QHash<QString, ProjectRowModel *> &shown,
                               QList<QObject *> &dropped);

    QPointer<AccountStore> m_store;
    OncePerTurn *m_followAccounts = new OncePerTurn([this] { followAccounts(); }, this);
    QPointer<ProjectStore> m_projects;
    ObjectListModel *m_rows = new ObjectListModel(this);
    // The shown rows by canonical path and copy.
    QHash<QString, ProjectRowModel *> m_pinnedByPath;
    QHash<QString, ProjectRowModel *> m_recentByPath;
};
