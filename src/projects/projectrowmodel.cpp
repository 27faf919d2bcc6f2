#include "projectrowmodel.h"

#include "accountstore.h"
#include "claudecodelauncher.h"
#include "colours.h"
#include "editors.h"
#include "filebrowser.h"
#include "projectrow.h"
#include "projectstore.h"

#include <QDir>
#include <QVariantMap>

ProjectRowModel::ProjectRowModel(AccountStore *store, ProjectStore *projects, const ProjectInfo &project,
                                 QObject *parent)
    : QObject(parent),
      m_store(store),
      m_projects(projects),
      m_project(project)
{
}

void ProjectRowModel::setProject(const ProjectInfo &project)
{
    if (project == m_project)
        return;
    m_project = project;
    emit changed();
}

void ProjectRowModel::followAccounts()
{
    emit changed();
}

QList<Account> ProjectRowModel::accounts() const
{
    return m_store ? m_store->accounts() : QList<Account>();
}

QString ProjectRowModel::name() const
{
    return folderName(m_project.path);
}

QString ProjectRowModel::shownPath() const
{
    return ProjectRow::shownPath(m_project.path, QDir::homePath());
}

QString ProjectRowModel::selection() const
{
    return ProjectRow::selection(accounts(), m_project);
}

std::optional<Account> ProjectRowModel::currentAccount() const
{
    return ProjectRow::currentAccount(accounts(), selection());
}

QString ProjectRowModel::badge() const
{
    const std::optional<Account> current = currentAccount();
    return current ? current->badge : QString();
}

QColor ProjectRowModel::color() const
{
    const std::optional<Account> current = currentAccount();
    return current ? accountColor(current->id) : QColor();
}

QString ProjectRowModel::pickerLabel() const
{
    const QString tag = selection();
    return ProjectRow::pickerLabel(ProjectRow::currentAccount(accounts(), tag), tag);
}

QVariantList ProjectRowModel::pickerItems() const
{
    QVariantList items;
    for (const ProjectRow::PickerItem &item : ProjectRow::pickerItems(accounts(), selection()))
        items.append(QVariantMap{{QStringLiteral("title"), item.title},
                                 {QStringLiteral("tag"), item.tag},
                                 {QStringLiteral("checked"), item.checked}});
    return items;
}

QVariantList ProjectRowModel::menuItems() const
{
    const QList<Editors::Editor> editors = Editors::installed();
    const std::optional<QString> editorName = editors.isEmpty() ? std::nullopt : std::optional(editors.first().name);
    QVariantList items;
    for (const ProjectRow::MenuItem &item : ProjectRow::menuItems(m_project, currentAccount(), editorName))
        items.append(QVariantMap{{QStringLiteral("title"), item.title},
                                 {QStringLiteral("action"), item.action ? int(*item.action) : -1},
                                 {QStringLiteral("divider"), !item.action}});
    return items;
}

void ProjectRowModel::trigger(int action)
{
    switch (ProjectRow::MenuAction(action)) {
    case ProjectRow::MenuAction::openInEditor:
        Editors::open(m_project.path);
        return;
    case ProjectRow::MenuAction::openClaudeCode:
        if (const std::optional<Account> current = currentAccount())
            openClaudeCode(*current, m_project.path);
        return;
    case ProjectRow::MenuAction::showInFinder:
        revealInFileBrowser(m_project.path);
        return;
    case ProjectRow::MenuAction::removeFromList:
        if (m_projects)
            m_projects->remove(m_project);
        return;
    }
}

void ProjectRowModel::setSelection(const QString &tag)
{
    const std::optional<std::optional<Account>> account = ProjectRow::assignment(accounts(), selection(), tag);
    if (account && m_projects)
        m_projects->assign(m_project, *account);
}
