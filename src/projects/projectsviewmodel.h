#pragma once

#include "accountstore.h"
#include "onceperturn.h"
#include "projectstore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


// The projects page over the two stores: which main area shows, the rows of
// both sections, the outcome banner, and the page's own actions.
class ProjectsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storesChanged)
    Q_PROPERTY(ProjectStore *projects READ projects WRITE setProjects NOTIFY storesChanged)
    Q_PROPERTY(bool showsNoAccountsHint READ showsNoAccountsHint NOTIFY changed)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY changed)
    Q_PROPERTY(bool showsSections READ showsSections NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QList<QObject *> pinnedRows READ pinnedRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<QObject *> recentRows READ recentRows NOTIFY rowsChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY rowsChanged)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY changed)
    Q_PROPERTY(bool bannerIsError READ bannerIsError NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)

public:
    using QObject::QObject;

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    ProjectStore *projects() const { return m_projects; }
    void setProjects(ProjectStore *projects);

    bool showsNoAccountsHint() const;
    bool showsEmptyState() const;
    bool showsSections() const;
    bool isLoading() const;
    QList<QObject *> pinnedRows() const { return m_pinnedRows; }
    QList<QObject *> recentRows() const { return m_recentRows; }
    double listHeight() const;
    bool showsBanner() const;
    bool bannerIsError() const;
    QString bannerText() const;

    // The page came on screen.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void addFolders();

signals:
    void storesChanged();
    void rowsChanged();
    // Anything else shown may have changed.
    void changed();

private:
    void redraw();
    void dropRows();
    // The rows for these folders, reusing the row already shown for a path.
    QList<QObject *> rowsFor(const QList<ProjectInfo> &projects, const QList<QObject *> &shown);

    QPointer<AccountStore> m_store;
    // A refresh changes the store once per account; one redraw per turn is enough.
    OncePerTurn *m_followStore = new OncePerTurn([this] { redraw(); }, this);
    QPointer<ProjectStore> m_projects;
    QList<QObject *> m_pinnedRows;
    QList<QObject *> m_recentRows;
};
