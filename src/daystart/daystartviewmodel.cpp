/*
 * Ties a view to a replaceable DayStart. Setting one drops the old connections, links the new
 * object's notify signals to the redraw request, and redraws at once. Subclasses extend redraw to
 * refresh their own values before changed goes out.
 */
#include "daystartviewmodel.h"

#include <QMetaProperty>

DayStartViewModel::DayStartViewModel(QObject *parent)
    : QObject(parent)
    , m_redraw(new ShownRedraw([this] { redraw(); }, 0, this))
{
}

void DayStartViewModel::setInView(bool inView)
{
    m_redraw->setShown(inView);
    emit inViewChanged();
}

void DayStartViewModel::setDay(DayStart *day)
{
    if (m_day)
        disconnect(m_day, nullptr, this, nullptr);
    m_day = day;
    if (m_day) {
        const QMetaObject &type = DayStart::staticMetaObject;
        // Looked up by name because notify signals come as QMetaMethod; renaming the slot would
        // still compile but break the connections.
        const QMetaMethod request =
            m_redraw->metaObject()->method(m_redraw->metaObject()->indexOfSlot("request()"));
        // Starts at DayStart's own properties, past the inherited ones.
        for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
            const QMetaProperty property = type.property(i);
            if (property.hasNotifySignal())
                connect(m_day, property.notifySignal(), m_redraw, request);
        }
    }
    emit dayChanged();
    redraw();
}

void DayStartViewModel::redraw()
{
    emit changed();
}
