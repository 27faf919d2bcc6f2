#include "wakerowmodel.h"

#include "greetingtexts.h"

#include <QPointer>

bool WakeRowModel::installed() const
{
    return day() && day()->wakeSpec().has_value();
}

bool WakeRowModel::showsUpdate() const
{
    return day() && GreetingTexts::wakeNeedsUpdate(day()->wakeSpec(), day()->wakeSpecText());
}

QString WakeRowModel::explanation() const
{
    return GreetingTexts::wakeExplanation(installed(), day() ? day()->wakeTime() : std::nullopt);
}

QString WakeRowModel::error() const
{
    return day() ? day()->wakeError().value_or(QString()) : QString();
}

void WakeRowModel::setWake(bool on)
{
    if (!m_working && day())
        change(on);
}

QCoro::Task<> WakeRowModel::change(bool on)
{
    const QPointer<WakeRowModel> self(this);
    const QPointer<DayStart> target(day());
    setWorking(true);
    co_await target->setWake(on);
    if (self)
        setWorking(false);
}

void WakeRowModel::setWorking(bool working)
{
    m_working = working;
    redraw();
}
