#pragma once

#include "account.h"
#include "projectinfo.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AccountStore;
class ProjectStore;

// One row of the projects list: the folder, the account its workspace settings
// name, the picker that writes another one, and the open menu. Everything is
// derived from the folder and the store's accounts whenever either changes.
class ProjectRowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by the projects view.")
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString shownPath READ shownPath NOTIFY changed)
    Q_PROPERTY(bool trackedInGit READ trackedInGit NOTIFY changed)
    Q_PROPERTY(bool unreadable READ unreadable NOTIFY changed)
    Q_PROPERTY(bool hasCurrentAccount READ hasCurrentAccount NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString pickerLabel READ pickerLabel NOTIFY changed)
    Q_PROPERTY(QVariantList pickerItems READ pickerItems NOTIFY changed)

public:
    ProjectRowModel(AccountStore *store, ProjectStore *projects, const ProjectInfo &project, QObject *parent = nullptr);

    ProjectInfo project() const { return m_project; }
    // The folder as the latest reload read it.
    void setProject(const ProjectInfo &project);
    // The store's account list changed.
    void followAccounts();

    QString path() const { return m_project.path; }
    QString name() const;
    QString shownPath() const;
    bool trackedInGit() const { return m_project.trackedInGit; }
    bool unreadable() const { return m_project.unreadable; }

    QString selection() const;
    std::optional<Account> currentAccount() const;
    bool hasCurrentAccount() const { return currentAccount().has_value(); }
    QString badge() const;
    QColor color() const;
    QString pickerLabel() const;
    // Each item: "title", "tag" and "checked".
    QVariantList pickerItems() const;

    // The open menu as it is right now (the installed editors are asked anew):
    // each item has a "title", an "action" and whether it is a "divider".
    Q_INVOKABLE QVariantList menuItems() const;
    Q_INVOKABLE void trigger(int action);
    // Choosing a picker item: writes the account of the tag into the folder's
    // workspace settings, unless it is already the folder's or "other".
    Q_INVOKABLE void setSelection(const QString &tag);

signals:
    void changed();

private:
    QList<Account> accounts() const;

    QPointer<AccountStore> m_store;
    QPointer<ProjectStore> m_projects;
    ProjectInfo m_project;
};
