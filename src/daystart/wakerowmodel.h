#pragma once

#include "daystartviewmodel.h"

#include <qcoro/qcorotask.h>

// The wake row: its toggle shows whether a wake is installed, the update offer
// when the send time moved since, the explanation and the last failure. Its
// one state of its own is `working`, while its own change runs.
class WakeRowModel : public DayStartViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(bool installed READ installed NOTIFY changed)
    Q_PROPERTY(bool showsUpdate READ showsUpdate NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using DayStartViewModel::DayStartViewModel;

    bool working() const { return m_working; }
    bool installed() const;
    bool showsUpdate() const;
    QString explanation() const;
    // The last failed change's message; empty without one.
    QString error() const;

    // Installs (on) or removes the wake; the toggle and "Update" both call it.
    Q_INVOKABLE void setWake(bool on);

private:
    QCoro::Task<> change(bool on);
    void setWorking(bool working);

    bool m_working = false;
};
