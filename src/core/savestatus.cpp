#include "savestatus.h"

#include <QCoreApplication>
#include <QThread>

SaveStatus &SaveStatus::shared()
{
    static SaveStatus *status = new SaveStatus(QCoreApplication::instance());
    return *status;
}

void SaveStatus::report(const std::optional<QString> &failure)
{
    const QString problem = failure ? QStringLiteral("Your change couldn't be saved: %1.").arg(*failure) : QString();
    if (QThread::currentThread() == thread())
        show(problem);
    else
        QMetaObject::invokeMethod(this, [this, problem] { show(problem); }, Qt::QueuedConnection);
}

void SaveStatus::show(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
