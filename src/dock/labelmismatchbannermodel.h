#pragma once

#include "accountviewmodel.h"

// The warning that /status names another account than the login's, and its fix.
class LabelMismatchBannerModel : public AccountViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)

public:
    using AccountViewModel::AccountViewModel;

    QString title() const;
    QString detail() const;
    QString actionTitle() const;

    Q_INVOKABLE void runAction() const;
};
