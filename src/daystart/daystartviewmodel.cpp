#include "daystartviewmodel.h"

#include <QMetaProperty>

void DayStartViewModel::setDay(DayStart *day)
{
    if (m_day)
        disconnect(m_day, nullptr, this, nullptr);
    m_day = day;
    if (m_day) {
        const QMetaObject &type = DayStart::staticMetaObject;
        const QMetaMethod redrawSlot = metaObject()->method(metaObject()->indexOfSlot("redraw()"));
        for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
            const QMetaProperty property = type.property(i);
            if (property.hasNotifySignal())
                connect(m_day, property.notifySignal(), this, redrawSlot);
        }
    }
    emit dayChanged();
    redraw();
}

void DayStartViewModel::redraw()
{
    emit changed();
}
