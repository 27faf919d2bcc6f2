/*
 * Setters store their input and emit the one shared changed() signal; the getters work out each
 * text, colour and number afresh from the stored window, the stale time and m_now. After
 * construction m_now moves only in redraw(), so between ticks the relative texts are measured from
 * one moment. The timer doubles as the shown flag, so there is no second flag to keep in step.
 */
#include "usagesectionmodel.h"

#include "clock.h"
#include "colours.h"
#include "formatters.h"

UsageSectionModel::UsageSectionModel(QObject *parent)
    : QObject(parent)
    , m_now(Clock::now())
{
    m_timer.setInterval(defaultRedrawInterval);
    connect(&m_timer, &QTimer::timeout, this, &UsageSectionModel::redraw);
}

void UsageSectionModel::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void UsageSectionModel::setWindow(const std::optional<UsageWindow> &window)
{
    m_window = window;
    emit changed();
}

void UsageSectionModel::setStaleSince(std::optional<Date> staleSince)
{
    m_staleSince = staleSince;
    emit changed();
}

void UsageSectionModel::setShown(bool shown)
{
    if (shown == m_timer.isActive())
        return;
    if (shown) {
        m_timer.start();
        // m_now stood still while hidden, and the first tick is a whole interval away.
        redraw();
    } else {
        m_timer.stop();
        emit changed();
    }
}

void UsageSectionModel::setRedrawInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
    emit changed();
}

void UsageSectionModel::redraw()
{
    m_now = Clock::now();
    emit changed();
}

QColor UsageSectionModel::color() const
{
    if (m_staleSince)
        return faded(secondaryLabel(), 0.6);
    if (!m_window)
        return statusGreen();
    return usageColor(m_window->utilization);
}

double UsageSectionModel::fraction() const
{
    // Utilization is a percentage: 42.5 gives 0.425.
    return m_window ? m_window->utilization / 100 : 0;
}

bool UsageSectionModel::showsReset() const
{
    return m_window && m_window->resetsAt;
}

QString UsageSectionModel::resetText() const
{
    return showsReset() ? ::resetText(*m_window->resetsAt, m_now) : QString();
}

QString UsageSectionModel::usedText() const
{
    if (!m_window)
        return QStringLiteral("No data for this limit");
    QString text = wholePercentText(m_window->utilization) + QStringLiteral(" Used");
    if (m_staleSince)
        text += QStringLiteral(" \u00B7 as of ") + ageText(*m_staleSince, m_now);
    return text;
}

QString UsageSectionModel::spokenText() const
{
    return showsReset() ? usedText() + QStringLiteral(". ") + resetText() : usedText();
}
