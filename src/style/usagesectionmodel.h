#pragma once

#include "date.h"
#include "usage.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the block of one usage limit shows: its colour, bar fraction, reset
// countdown and used text. While shown, the relative texts are redrawn on a
// timer (every 30 s), measured at the time of the latest tick.
class UsageSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(int redrawInterval READ redrawInterval WRITE setRedrawInterval NOTIFY changed)

    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(bool showsReset READ showsReset NOTIFY changed)
    Q_PROPERTY(QString resetText READ resetText NOTIFY changed)
    Q_PROPERTY(QString usedText READ usedText NOTIFY changed)
    // The figures in words, in the order they are read: "60% Used. Resets in 10 min".
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY changed)

public:
    static constexpr int defaultRedrawInterval = 30'000;

    explicit UsageSectionModel(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    std::optional<UsageWindow> window() const { return m_window; }
    void setWindow(const std::optional<UsageWindow> &window);
    // The time of the last good reading while the shown data is stale.
    std::optional<Date> staleSince() const { return m_staleSince; }
    void setStaleSince(std::optional<Date> staleSince);

    // The view sets this while it is on screen; showing starts the redraw timer.
    bool shown() const { return m_timer.isActive(); }
    void setShown(bool shown);
    int redrawInterval() const { return m_timer.interval(); }
    void setRedrawInterval(int milliseconds);

    QColor color() const;
    double fraction() const;
    bool showsReset() const;
    QString resetText() const;
    QString usedText() const;
    QString spokenText() const;

signals:
    void changed();

private:
    void redraw();

    QString m_title;
    std::optional<UsageWindow> m_window;
    std::optional<Date> m_staleSince;
    Date m_now;
    QTimer m_timer;
};
