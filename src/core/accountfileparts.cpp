#include "accountfileparts.h"

#include <QSet>

void AccountFileParts::setOrder(const QList<QUuid> &ids)
{
    const QSet<QUuid> kept(ids.cbegin(), ids.cend());
    QMutexLocker lock(&m_mutex);
    m_order = ids;
    m_parts.removeIf([&](const auto &entry) { return !kept.contains(entry.key()); });
}

void AccountFileParts::set(const QUuid &id, const QJsonObject &part)
{
    QMutexLocker lock(&m_mutex);
    m_parts.insert(id, part);
}

void AccountFileParts::remove(const QUuid &id)
{
    QMutexLocker lock(&m_mutex);
    m_parts.remove(id);
}

QList<std::pair<QUuid, QJsonObject>> AccountFileParts::inOrder() const
{
    QMutexLocker lock(&m_mutex);
    QList<std::pair<QUuid, QJsonObject>> parts;
    parts.reserve(m_order.size());
    for (const QUuid &id : m_order) {
        const auto it = m_parts.constFind(id);
        if (it != m_parts.constEnd())
            parts.append({id, *it});
    }
    return parts;
}
