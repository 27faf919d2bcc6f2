/*
 * Keeps one part per account under a mutex, so one thread can replace parts while another copies
 * them out in list order.
 */
#include "accountfileparts.h"

#include <QSet>

void AccountFileParts::setOrder(const QList<QUuid> &ids)
{
    const QSet<QUuid> kept(ids.cbegin(), ids.cend());
    QMutexLocker lock(&m_mutex);
    m_order = ids;
    m_parts.removeIf([&](const auto &entry) { return !kept.contains(entry.key()); });
}

void AccountFileParts::set(const AccountFilePart &part)
{
    QMutexLocker lock(&m_mutex);
    m_parts.insert(part.account.id, part);
}

QList<AccountFilePart> AccountFileParts::inOrder() const
{
    QMutexLocker lock(&m_mutex);
    QList<AccountFilePart> parts;
    parts.reserve(m_order.size());
    for (const QUuid &id : m_order) {
        const auto it = m_parts.constFind(id);
        // An id in the order may have no part yet, as setOrder() adds none.
        if (it != m_parts.constEnd())
            parts.append(*it);
    }
    return parts;
}
