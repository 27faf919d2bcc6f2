#include "daystart.h"

#include "daystartkeys.h"
#include "settingsdate.h"
#include "sleepinhibitor.h"
#include "systemwake.h"
#include "text.h"

DayStart::DayStart(AccountStore &store, DayStartTimings timings, QObject *parent)
    : DayStart(greetingAccounts(store), timings, parent)
{
}

DayStart::DayStart(GreetingAccounts accounts, DayStartTimings timings, QObject *parent)
    : QObject(parent), m_store(std::move(accounts)), m_timings(timings)
{
    // Loaded values are not written back.
    m_enabled = m_defaults.boolValue(DayStartKeys::enabled).value_or(false);
    m_minutes = m_defaults.intValue(DayStartKeys::minutes).value_or(420);
    m_weekdaysOnly = m_defaults.boolValue(DayStartKeys::weekdaysOnly).value_or(true);
    m_message = m_defaults.stringValue(DayStartKeys::message).value_or(defaultMessage);
    for (const QString &text : m_defaults.stringListValue(DayStartKeys::accounts).value_or(QStringList())) {
        if (const std::optional<QUuid> id = parseUuid(text))
            m_accountIDs.insert(*id);
    }
    m_showLocation = m_defaults.boolValue(DayStartKeys::showLocation).value_or(true);
    m_lastRun = readDate(m_defaults, DayStartKeys::lastRun);
    m_lastResult = m_defaults.stringValue(DayStartKeys::lastResult);
    m_wakeSpec = m_defaults.stringValue(DayStartKeys::wakeSpec);

    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(m_timings.checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &DayStart::tick);
    m_timer.start();

    connect(&SystemWake::instance(), &SystemWake::woke, this, [this] { handleWake(); });

    // A greeting due at launch starts once the start-up sequence is over.
    QTimer::singleShot(0, this, &DayStart::tick);
}

DayStart::~DayStart() = default;

void DayStart::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_defaults.setBool(DayStartKeys::enabled, enabled);
    emit enabledChanged();
}

void DayStart::setMinutes(qint64 minutes)
{
    m_minutes = minutes;
    m_defaults.setInt(DayStartKeys::minutes, minutes);
    emit minutesChanged();
}

void DayStart::setWeekdaysOnly(bool weekdaysOnly)
{
    m_weekdaysOnly = weekdaysOnly;
    m_defaults.setBool(DayStartKeys::weekdaysOnly, weekdaysOnly);
    emit weekdaysOnlyChanged();
}

void DayStart::setMessage(const QString &message)
{
    m_message = message;
    m_defaults.setString(DayStartKeys::message, message);
    emit messageChanged();
}

void DayStart::setAccountIDs(const QSet<QUuid> &ids)
{
    m_accountIDs = ids;
    QStringList texts;
    for (const QUuid &id : ids)
        texts.append(uuidText(id));
    m_defaults.setStringList(DayStartKeys::accounts, texts);
    emit accountIDsChanged();
}

void DayStart::setShowLocation(bool showLocation)
{
    m_showLocation = showLocation;
    m_defaults.setBool(DayStartKeys::showLocation, showLocation);
    emit showLocationChanged();
}

bool DayStart::isSelected(const QUuid &id) const
{
    return m_accountIDs.isEmpty() || m_accountIDs.contains(id);
}

QSet<QUuid> DayStart::allAccountIDs() const
{
    QSet<QUuid> ids;
    for (const Account &account : m_store.accounts())
        ids.insert(account.id);
    return ids;
}

void DayStart::setSelected(const QUuid &id, bool on)
{
    const QSet<QUuid> all = allAccountIDs();
    QSet<QUuid> chosen = m_accountIDs.isEmpty() ? all : m_accountIDs;
    if (on)
        chosen.insert(id);
    else
        chosen.remove(id);
    if (chosen.isEmpty())
        return;
    setAccountIDs(chosen == all ? QSet<QUuid>() : chosen);
}

QList<Account> DayStart::targetAccounts() const
{
    QList<Account> targets = m_store.accounts();
    if (!m_accountIDs.isEmpty())
        targets.removeIf([this](const Account &account) { return !m_accountIDs.contains(account.id); });
    return targets;
}

void DayStart::setCalendar(std::optional<GreetingCalendar> calendar)
{
    m_calendar = std::move(calendar);
}

GreetingCalendar DayStart::calendar() const
{
    return m_calendar.value_or(GreetingCalendar::current());
}

GreetingRules DayStart::rules() const
{
    return {m_enabled, m_minutes, m_weekdaysOnly, m_defaults.stringValue(DayStartKeys::lastFiredDay)};
}

std::optional<Date> DayStart::nextGreeting(Date now) const
{
    return GreetingSchedule::nextGreeting(rules(), now, calendar());
}

Date DayStart::resetEstimate(Date fire) const
{
    return GreetingSchedule::resetEstimate(fire, calendar());
}
