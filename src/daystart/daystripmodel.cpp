/*
 * Works out what the strip shows from DayStart and one clock reading per redraw. The next greeting
 * is computed there too and kept, so the hello's visibility, text and tooltip agree. Until the
 * first redraw there is none, and the hello stays hidden.
 */
#include "daystripmodel.h"

#include "clock.h"
#include "greetingtexts.h"

DayStripModel::DayStripModel(QObject *parent)
    : DayStartViewModel(parent)
    , m_now(Clock::now())
{
    shownRedraw()->setInterval(defaultRedrawInterval);
}

void DayStripModel::setRedrawInterval(int milliseconds)
{
    shownRedraw()->setInterval(milliseconds);
    emit redrawIntervalChanged();
}

bool DayStripModel::shown() const
{
    return day() && GreetingTexts::showsStrip(day()->showLocation(), day()->enabled());
}

bool DayStripModel::showsLocation() const
{
    // A true shown() implies a day, so the second call needs no check of its own.
    return shown() && day()->showLocation();
}

QString DayStripModel::locationTitle() const
{
    if (!day())
        return {};
    const GreetingCalendar calendar = day()->calendar();
    return GreetingTexts::stripLocationTitle(GreetingTexts::cityName(calendar.zoneId()), m_now,
                                             calendar.abbreviation(m_now));
}

QString DayStripModel::helloText() const
{
    return m_next ? GreetingTexts::compactHelloText(*m_next, m_now, day()->calendar()) : QString();
}

QString DayStripModel::helloTooltip() const
{
    return m_next ? GreetingTexts::helloTooltip(day()->resetEstimate(*m_next)) : QString();
}

bool DayStripModel::fitsInRow(double locationWidth, double helloWidth, double spacing, double available) const
{
    return GreetingTexts::stripFitsInRow(locationWidth, helloWidth, spacing, available);
}

void DayStripModel::redraw()
{
    m_now = Clock::now();
    // Set before the base redraw announces the change, since the getters read it then. A hidden
    // strip clears it.
    m_next = shown() ? day()->nextGreeting(m_now) : std::nullopt;
    DayStartViewModel::redraw();
}
