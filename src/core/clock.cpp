/*
 * Answers the current time from a replaceable function, or from the system's UTC clock while none
 * is set.
 */
#include "clock.h"

namespace {
std::function<Date()> &source()
{
    static std::function<Date()> fn;
    return fn;
}
}

namespace Clock {

Date now()
{
    if (const auto &fn = source())
        return fn();
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

void setNow(std::function<Date()> fn)
{
    source() = std::move(fn);
}

void reset()
{
    source() = nullptr;
}

}
