#include "editorintegrationmodel.h"

#include "editors.h"

#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>

QVariantList EditorIntegrationModel::editorRows() const
{
    QVariantList rows;
    for (const EditorStatus &editor : m_editors)
        rows.append(QVariantMap{{QStringLiteral("name"), editor.name}, {QStringLiteral("installed"), editor.installed}});
    return rows;
}

QString EditorIntegrationModel::installTitle() const
{
    const bool everywhere =
        std::all_of(m_editors.begin(), m_editors.end(), [](const EditorStatus &editor) { return editor.installed; });
    return everywhere ? QStringLiteral("Reinstall Switcher") : QStringLiteral("Install Switcher");
}

void EditorIntegrationModel::refreshEditors()
{
    m_editors.clear();
    for (const Editors::Editor &editor : Editors::installed())
        m_editors.append({editor.name, Editors::isSwitcherInstalled(editor)});
    emit editorsChanged();
}

void EditorIntegrationModel::startInstall()
{
    setWorking(true);
    install();
}

QCoro::Task<> EditorIntegrationModel::install()
{
    QPointer self(this);
    const QString text = co_await QtConcurrent::run(&Editors::installSwitcher);
    if (!self)
        co_return;
    m_message = text;
    emit messageChanged();
    setWorking(false);
    refreshEditors();
}

void EditorIntegrationModel::setWorking(bool working)
{
    m_working = working;
    emit workingChanged();
}
