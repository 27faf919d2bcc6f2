#include "objectlistmodel.h"

#include <QSet>

void ObjectListModel::setRows(const QList<QObject *> &rows)
{
    const int before = count();
    const bool dropped = removeRowsMissingFrom(rows);
    const QSet<QObject *> present(m_rows.cbegin(), m_rows.cend());
    // Place by place: the row already there, one from further down, or a run of new rows.
    for (int place = 0; place < rows.size(); ++place) {
        QObject *row = rows[place];
        if (place < m_rows.size() && m_rows[place] == row)
            continue;
        if (present.contains(row)) {
            const int from = int(m_rows.indexOf(row, place));
            beginMoveRows({}, from, from, {}, place);
            m_rows.move(from, place);
            endMoveRows();
            continue;
        }
        int end = place + 1;
        while (end < rows.size() && !present.contains(rows[end]))
            ++end;
        beginInsertRows({}, place, end - 1);
        for (int added = place; added < end; ++added)
            m_rows.insert(added, rows[added]);
        endInsertRows();
        place = end - 1;
    }
    if (count() != before)
        emit countChanged();
    if (dropped)
        emit rowsDropped();
}

bool ObjectListModel::removeRowsMissingFrom(const QList<QObject *> &rows)
{
    const QSet<QObject *> kept(rows.cbegin(), rows.cend());
    const int before = count();
    // From the end, a run at a time, so that earlier places stay valid.
    for (int end = count(); end > 0;) {
        if (kept.contains(m_rows[end - 1])) {
            --end;
            continue;
        }
        int first = end - 1;
        while (first > 0 && !kept.contains(m_rows[first - 1]))
            --first;
        beginRemoveRows({}, first, end - 1);
        m_rows.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
    return count() != before;
}

int ObjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ObjectListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != RowRole)
        return {};
    return QVariant::fromValue(m_rows[index.row()]);
}

QHash<int, QByteArray> ObjectListModel::roleNames() const
{
    return {{RowRole, QByteArrayLiteral("row")}};
}
