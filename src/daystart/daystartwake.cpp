// The repeating wake that lets the greeting go out while the computer sleeps.

#include "daystart.h"

#include "clock.h"
#include "daystartkeys.h"
#include "toolpaths.h"
#include "wakeunits.h"
#include "wakesystem.h"

#include <QPointer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace {

// Kept out of the coroutine: GCC 12 mishandles a lambda temporary that lives
// across a co_await.
QFuture<bool> runAsAdministratorInBackground(const QString &command)
{
    return QtConcurrent::run([command] { return runAsAdministrator(command); });
}

}

QString DayStart::wakeSpecText() const
{
    return WakeSpec::text(m_minutes, m_weekdaysOnly);
}

std::optional<Date> DayStart::wakeTime() const
{
    const GreetingCalendar today = calendar();
    return GreetingSchedule::fireTime(today.localDate(Clock::now()), std::max<qint64>(m_minutes - 2, 0), today);
}

QCoro::Task<> DayStart::setWake(bool on)
{
    setWakeError(std::nullopt);
    const QString spec = wakeSpecText();
    QString command;
    if (on) {
        const std::optional<QString> existing = existingRepeatingSchedule();
        if (existing && existing != m_wakeSpec) {
            setWakeError(WakeSpec::refusalMessage(*existing));
            co_return;
        }
        // Only a schedule of the known form goes into a command.
        if (!WakeSpec::isValid(spec)) {
            setWakeError(WakeSpec::failedMessage);
            co_return;
        }
        command = WakeSpec::installCommand(spec);
    } else {
        command = WakeSpec::removeCommand();
    }

    // Without pkexec there was no prompt to cancel.
    if (!ToolPaths::isAvailable(Tool::pkexec)) {
        setWakeError(WakeSpec::noPkexecMessage);
        co_return;
    }
    const QPointer<DayStart> self(this);
    const bool ok = co_await runAsAdministratorInBackground(command);
    if (!self)
        co_return;
    if (!ok) {
        setWakeError(WakeSpec::failedMessage);
        co_return;
    }
    m_wakeSpec = on ? std::optional(spec) : std::nullopt;
    if (m_wakeSpec)
        m_defaults.setString(DayStartKeys::wakeSpec, *m_wakeSpec);
    else
        m_defaults.remove(DayStartKeys::wakeSpec);
    emit wakeSpecChanged();
}

void DayStart::setWakeError(std::optional<QString> error)
{
    m_wakeError = std::move(error);
    emit wakeErrorChanged();
}
