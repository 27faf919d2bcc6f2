#include "softbuttonstyle.h"

#include "colours.h"

SoftButtonStyle::SoftButtonStyle(QObject *parent)
    : QObject(parent)
    , m_tint(accentColor())
{
}

void SoftButtonStyle::setProminent(bool prominent)
{
    m_prominent = prominent;
    emit changed();
}

void SoftButtonStyle::setTint(const QColor &tint)
{
    m_tint = tint;
    emit changed();
}

void SoftButtonStyle::setHovering(bool hovering)
{
    m_hovering = hovering;
    emit changed();
}

void SoftButtonStyle::setPressed(bool pressed)
{
    m_pressed = pressed;
    emit changed();
}

void SoftButtonStyle::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

QColor SoftButtonStyle::foreground() const
{
    return m_prominent ? QColor(Qt::white) : primaryLabel();
}

QColor SoftButtonStyle::fill() const
{
    if (m_prominent)
        return fillUnderWhite(m_tint);
    return faded(primaryLabel(), m_hovering ? 0.12 : 0.07);
}

QColor SoftButtonStyle::overlay() const
{
    return faded(Qt::white, m_prominent && m_hovering ? 0.12 : 0);
}

double SoftButtonStyle::opacity() const
{
    if (!m_enabled)
        return 0.45;
    return m_pressed ? 0.7 : 1;
}
