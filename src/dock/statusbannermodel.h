#pragma once

#include "accountviewmodel.h"
#include "statusbanner.h"

#include <QColor>

// The status banner of the account card: what the account's fetch state
// says, how old the figures under it are, and its one remedy.
class StatusBannerModel : public AccountViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString dataAgeText READ dataAgeText NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)

public:
    using AccountViewModel::AccountViewModel;

    // False for the quiet states: the banner then takes no space.
    bool shown() const { return info().has_value(); }
    QString text() const;
    QString icon() const;
    QColor color() const;
    // "Showing data from 5 min ago.", measured now; empty without a reading.
    QString dataAgeText() const;
    // Empty without a remedy.
    QString actionTitle() const;

    Q_INVOKABLE void runAction() const;

private:
    std::optional<StatusBanner::Info> info() const;
};
