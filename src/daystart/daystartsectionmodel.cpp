/*
 * Turns the shared DayStart and the account store into values a settings view can bind to. Setters
 * and actions pass straight to DayStart, and getters read it afresh, so a missing day or store
 * yields an empty or false value, or a fallback. Changes in the store come back as redraw
 * requests, and a redraw first takes a new reading of the clock, then announces the change. Texts
 * that depend on the time use that one reading, so they agree with each other until the next
 * redraw.
 */
#include "daystartsectionmodel.h"

#include "clock.h"
#include "colours.h"
#include "greetingtexts.h"
#include "text.h"

DayStartSectionModel::DayStartSectionModel(QObject *parent)
    : DayStartViewModel(parent)
    , m_now(Clock::now())
{
    // The base class starts with an interval of 0, so the ageing last-run line needs one set here.
    shownRedraw()->setInterval(defaultRedrawInterval);
}

void DayStartSectionModel::setStore(AccountStore *store)
{
    // Only the link to m_followStore is cut; left in place, the old store would go on causing
    // redraws.
    if (m_store)
        disconnect(m_store, nullptr, m_followStore, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AccountStore::accountsChanged, m_followStore, &OncePerTurn::request);
    emit storeChanged();
    // Called directly, not requested, so the new store's chips are compared and announced at once.
    redraw();
}

void DayStartSectionModel::setRedrawInterval(int milliseconds)
{
    shownRedraw()->setInterval(milliseconds);
    emit redrawIntervalChanged();
}

bool DayStartSectionModel::enabled() const
{
    return day() && day()->enabled();
}

void DayStartSectionModel::setEnabled(bool enabled)
{
    if (day())
        day()->setEnabled(enabled);
}

bool DayStartSectionModel::weekdaysOnly() const
{
    return day() && day()->weekdaysOnly();
}

void DayStartSectionModel::setWeekdaysOnly(bool weekdaysOnly)
{
    if (day())
        day()->setWeekdaysOnly(weekdaysOnly);
}

QString DayStartSectionModel::message() const
{
    return day() ? day()->message() : QString();
}

void DayStartSectionModel::setMessage(const QString &message)
{
    if (day())
        day()->setMessage(message);
}

bool DayStartSectionModel::showLocation() const
{
    return day() && day()->showLocation();
}

void DayStartSectionModel::setShowLocation(bool showLocation)
{
    if (day())
        day()->setShowLocation(showLocation);
}

Date DayStartSectionModel::sendTime() const
{
    // Without a day the last clock reading stands in, which keeps the footnote usable.
    return day() ? GreetingTexts::sendTimeValue(day()->minutes(), m_now, day()->calendar()) : m_now;
}

QString DayStartSectionModel::sendTimeText() const
{
    return day() ? GreetingTexts::fieldText(sendTime(), day()->calendar()) : QString();
}

QString DayStartSectionModel::helloPreview() const
{
    return day() ? GreetingTexts::helloPreview(sendTime(), day()->resetEstimate(sendTime())) : QString();
}

bool DayStartSectionModel::showsAccounts() const
{
    return m_store && GreetingTexts::showsAccounts(m_store->accounts().size());
}

QVariantList DayStartSectionModel::accounts() const
{
    QVariantList chips;
    if (!m_store || !day())
        return chips;
    for (const Account &account : m_store->accounts()) {
        // Plain maps of values, so that redraw can compare two whole lists with !=.
        chips.append(QVariantMap{{QStringLiteral("id"), uuidText(account.id)},
                                 {QStringLiteral("name"), account.name},
                                 {QStringLiteral("on"), day()->isSelected(account.id)},
                                 {QStringLiteral("color"), accountColor(account.id)}});
    }
    return chips;
}

bool DayStartSectionModel::isSending() const
{
    return day() && day()->isSending();
}

QString DayStartSectionModel::lastRunLine() const
{
    if (!day())
        return {};
    return GreetingTexts::lastRunLine(day()->lastRun(), day()->lastResult(), m_now).value_or(QString());
}

QString DayStartSectionModel::footnote() const
{
    return GreetingTexts::footnote(sendTime());
}

bool DayStartSectionModel::showsStopWaking() const
{
    return day() && GreetingTexts::showsStopWaking(day()->enabled(), day()->wakeSpec());
}

QString DayStartSectionModel::locationText() const
{
    // Without a day the current calendar is used, so the text still names a place.
    const GreetingCalendar calendar = day() ? day()->calendar() : GreetingCalendar::current();
    return GreetingTexts::locationExplanation(GreetingTexts::cityName(calendar.zoneId()), calendar.abbreviation(m_now));
}

// Compares with the shown text first, then parses. With no day the shown text is empty, so an
// empty field returns true and other text returns false.
bool DayStartSectionModel::pickTime(const QString &text)
{
    // A field left as it showed the time was not changed: nothing to store.
    if (text == sendTimeText())
        return true;
    const std::optional<qint64> minutes = GreetingTexts::minutesFromField(text);
    if (!minutes || !day()) {
        // Announces a change although nothing was stored, so that the field reads the stored time
        // again in place of the rejected text.
        redraw();
        return false;
    }
    day()->setMinutes(*minutes);
    return true;
}

void DayStartSectionModel::toggleAccount(const QString &id)
{
    const std::optional<QUuid> uuid = parseUuid(id);
    // An id that does not parse is ignored.
    if (uuid && day())
        day()->setSelected(*uuid, !day()->isSelected(*uuid));
}

void DayStartSectionModel::sendNow()
{
    // The due check passes true here. This path does not mark the day as fired before the call, as
    // tick does.
    if (day())
        day()->sendGreeting(false);
}

void DayStartSectionModel::stopWaking()
{
    // Returns while the administrator command may still be running; the outcome arrives later
    // through wakeSpecChanged or wakeErrorChanged.
    if (day())
        day()->setWake(false);
}

void DayStartSectionModel::redraw()
{
    // Must come before the base redraw: bindings call the getters while changed is being emitted,
    // and would otherwise use the old time.
    m_now = Clock::now();
    DayStartViewModel::redraw();
    QVariantList shown = accounts();
    // The stored list serves only this comparison. Turning one account off flips its "on" value,
    // so the lists differ and the chips are announced.
    if (shown != m_shownAccounts) {
        m_shownAccounts = std::move(shown);
        emit accountsChanged();
    }
}
