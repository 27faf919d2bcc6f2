#pragma once

#include "daystartviewmodel.h"
#include "date.h"


// The strip under each account card: the local time with the city, and the
// next morning hello. While shown, redrawn every 30 s and at every change of
// the greeting.
class DayStripModel : public DayStartViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int redrawInterval READ redrawInterval WRITE setRedrawInterval NOTIFY redrawIntervalChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool showsLocation READ showsLocation NOTIFY changed)
    Q_PROPERTY(bool showsHello READ showsHello NOTIFY changed)
    Q_PROPERTY(QString locationTitle READ locationTitle NOTIFY changed)
    Q_PROPERTY(QString helloText READ helloText NOTIFY changed)
    Q_PROPERTY(QString helloTooltip READ helloTooltip NOTIFY changed)

public:
    static constexpr int defaultRedrawInterval = 30'000;

    explicit DayStripModel(QObject *parent = nullptr);

    int redrawInterval() const { return shownRedraw()->interval(); }
    void setRedrawInterval(int milliseconds);

    bool shown() const;
    bool showsLocation() const;
    bool showsHello() const { return m_next.has_value(); }
    QString locationTitle() const;
    QString helloText() const;
    QString helloTooltip() const;

    Q_INVOKABLE bool fitsInRow(double locationWidth, double helloWidth, double spacing, double available) const;

signals:
    void redrawIntervalChanged();

protected:
    void redraw() override;

private:
    Date m_now;
    std::optional<Date> m_next;
};
