#pragma once

#include "daystart.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The common ground of the greeting's views: the shared DayStart, whose every
// announced change redraws them. They keep no state of their own.
class DayStartViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DayStart *day READ day WRITE setDay NOTIFY dayChanged)

public:
    using QObject::QObject;

    DayStart *day() const { return m_day; }
    void setDay(DayStart *day);

signals:
    void dayChanged();
    // Anything shown may have changed.
    void changed();

protected:
    // Brings what is shown up to date and announces it.
    Q_SLOT virtual void redraw();

private:
    QPointer<DayStart> m_day;
};
