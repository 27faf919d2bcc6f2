#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QUuid>

#include <utility>

// One JSON part per account of a file built from the store's live state,
// changed by the main thread and read by the writer's thread. An answer
// replaces one account's part, so the main thread's work for it does not grow
// with the number of accounts; only the writer goes through all of them.
class AccountFileParts
{
public:
    // The accounts in list order; parts of accounts not in it are dropped.
    void setOrder(const QList<QUuid> &ids);
    void set(const QUuid &id, const QJsonObject &part);
    void remove(const QUuid &id);
    // In account order, accounts without a part left out.
    QList<std::pair<QUuid, QJsonObject>> inOrder() const;

private:
    mutable QMutex m_mutex;
    QList<QUuid> m_order;
    QHash<QUuid, QJsonObject> m_parts;
};
