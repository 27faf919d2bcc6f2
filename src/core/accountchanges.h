#pragma once

#include <QObject>
#include <QSet>
#include <QUuid>

class AccountStore;

// What changed of the store's per-account values since a view last took
// them: the entries of some accounts, or all of them with the account list,
// the menu metric, the refresh interval, and the clock (for staleness) at
// each refresh's end. A view then redraws only those accounts.
class AccountChanges : public QObject
{
    Q_OBJECT

public:
    explicit AccountChanges(AccountStore *store, QObject *parent = nullptr);

    struct Taken {
        bool all = false;
        QSet<QUuid> ids; // when not all
    };
    Taken take();

private:
    bool m_all = true;
    QSet<QUuid> m_ids;
};
