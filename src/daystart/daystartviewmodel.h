#pragma once

#include "daystart.h"
#include "shownredraw.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The common ground of the greeting's views: the shared DayStart, whose every
// announced change redraws them while they are shown. They keep no state of
// their own.
class DayStartViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DayStart *day READ day WRITE setDay NOTIFY dayChanged)
    // On screen: off it, nothing is redrawn until it comes back.
    Q_PROPERTY(bool inView READ inView WRITE setInView NOTIFY inViewChanged)

public:
    explicit DayStartViewModel(QObject *parent = nullptr);

    DayStart *day() const { return m_day; }
    void setDay(DayStart *day);
    bool inView() const { return m_redraw->shown(); }
    void setInView(bool inView);

signals:
    void dayChanged();
    void inViewChanged();
    // Anything shown may have changed.
    void changed();

protected:
    // Brings what is shown up to date and announces it.
    virtual void redraw();
    // The redraws while shown; a view with relative texts gives them an interval.
    ShownRedraw *shownRedraw() const { return m_redraw; }

private:
    QPointer<DayStart> m_day;
    ShownRedraw *m_redraw;
};
