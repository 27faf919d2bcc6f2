#pragma once

#include "account.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One account on the settings screen: its badge, name and profile folder.
class SettingsAccountRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by the settings screen.")
    Q_PROPERTY(QString id READ id NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)

public:
    SettingsAccountRow(const Account &account, QObject *parent = nullptr);

    const Account &account() const { return m_account; }
    // Announces a change only when the account differs.
    void setAccount(const Account &account);

    QString id() const;
    QString name() const { return m_account.name; }
    QString badge() const { return m_account.badge; }
    QColor color() const;
    QString caption() const;

signals:
    void changed();

private:
    Account m_account;
};
