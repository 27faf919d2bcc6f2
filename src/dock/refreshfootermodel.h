#pragma once

#include "accountviewmodel.h"
#include "date.h"

#include <QColor>

// The refresh line of an account card. While shown, its relative texts are
// redrawn every 30 s and at every change the store announces, measured at that
// moment.
class RefreshFooterModel : public AccountViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int redrawInterval READ redrawInterval WRITE setRedrawInterval NOTIFY redrawIntervalChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString intervalText READ intervalText NOTIFY changed)

public:
    static constexpr int defaultRedrawInterval = 30'000;

    explicit RefreshFooterModel(QObject *parent = nullptr);

    int redrawInterval() const { return shownRedraw()->interval(); }
    void setRedrawInterval(int milliseconds);

    bool refreshing() const;
    QColor dotColor() const;
    QString statusText() const;
    QString intervalText() const;

signals:
    void redrawIntervalChanged();

protected:
    void redraw() override;

private:
    // The account's own fetch interval; the store's without an account.
    int intervalMinutes() const;

    Date m_now;
};
