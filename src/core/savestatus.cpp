#include "savestatus.h"

#include "paths.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

using namespace std::chrono_literals;

SaveStatus &SaveStatus::shared()
{
    // Writes end on other threads, so the first to tell may be one of them:
    // the status lives on the main thread all the same. It is never deleted,
    // since a write may still end while the process exits.
    static SaveStatus *status = [] {
        auto *made = new SaveStatus();
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *status;
}

SaveStatus::SaveStatus() : m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setTimerType(Qt::CoarseTimer);
    m_retryTimer->setInterval(15s);
    connect(m_retryTimer, &QTimer::timeout, this, &SaveStatus::retryAll);
}

QString SaveStatus::problem() const
{
    if (m_problems.isEmpty())
        return {};
    const qsizetype others = m_problems.size() - 1;
    if (others == 0)
        return m_problems.first().text;
    return m_problems.first().text
         + (others == 1 ? QStringLiteral(" One more file has a problem too.")
                        : QStringLiteral(" %1 more files have problems too.").arg(others));
}

void SaveStatus::report(const QString &file, const std::optional<QString> &failure, std::function<void()> retry)
{
    std::optional<Problem> problem;
    if (failure) {
        problem = Problem{file,
                          QStringLiteral("Couldn't save %1: %2. Quotaring keeps trying.")
                              .arg(homeAbbreviated(file), *failure),
                          std::move(retry)};
    }
    if (QThread::currentThread() == thread())
        apply(file, problem);
    else
        QMetaObject::invokeMethod(this, [this, file, problem] { apply(file, problem); }, Qt::QueuedConnection);
}

void SaveStatus::reportUnreadable(const QString &file, const QString &reason)
{
    const Problem problem{file,
                          QStringLiteral("Couldn't read %1: %2. It is left untouched.")
                              .arg(homeAbbreviated(file), reason),
                          {}};
    if (QThread::currentThread() == thread())
        apply(file, problem);
    else
        QMetaObject::invokeMethod(this, [this, file, problem] { apply(file, problem); }, Qt::QueuedConnection);
}

void SaveStatus::setRetryInterval(std::chrono::milliseconds interval)
{
    m_retryTimer->setInterval(interval);
}

void SaveStatus::apply(const QString &file, const std::optional<Problem> &problem)
{
    const QString before = this->problem();
    const auto found = std::find_if(m_problems.begin(), m_problems.end(), [&](const Problem &p) { return p.file == file; });
    if (!problem) {
        if (found != m_problems.end())
            m_problems.erase(found);
    } else if (found != m_problems.end()) {
        *found = *problem;
    } else {
        m_problems.append(*problem);
    }
    if (problem && problem->retry && !m_retryTimer->isActive())
        m_retryTimer->start();
    if (this->problem() != before)
        emit problemChanged();
}

void SaveStatus::retryAll()
{
    QList<std::function<void()>> retries;
    for (const Problem &problem : std::as_const(m_problems)) {
        if (problem.retry)
            retries.append(problem.retry);
    }
    for (const auto &retry : retries)
        retry();
}
