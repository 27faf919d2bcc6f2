/*
 * Holds the strip's rings for its views and sends them as small a change as it can. A list with
 * the same accounts in the same order goes ring by ring through setRing; any other list resets the
 * model. m_rows maps account ids to rows for the lookups and is rebuilt in that reset, the one
 * place where rows change. Warnings are announced from setRing alone, after the row's dataChanged.
 */
#include "dockringmodel.h"

#include "docktarget.h"

#include <algorithm>

void DockRingModel::setRings(const QList<DockRing> &rings)
{
    // Compares ids in order, so a reordered list also counts as different. Passing both ends lets
    // std::equal handle lists of unequal length.
    const bool sameAccounts = std::equal(rings.begin(), rings.end(), m_rings.begin(), m_rings.end(),
                                         [](const DockRing &a, const DockRing &b) { return a.id == b.id; });
    if (!sameAccounts) {
        const int before = count();
        beginResetModel();
        m_rings = rings;
        // Rebuilt before endResetModel, because a view may look up rows as soon as it hears of the
        // reset.
        m_rows.clear();
        for (int row = 0; row < count(); ++row)
            m_rows.insert(m_rings[row].id, row);
        endResetModel();
        if (count() != before)
            emit countChanged();
        // Warnings that arrive with a reset are shown but not announced.
        return;
    }
    for (int row = 0; row < count(); ++row)
        setRing(row, rings[row]);
}

void DockRingModel::setRing(int row, const DockRing &ring)
{
    // The row must exist, as it is not checked here. An equal ring stops at this point, so a
    // refresh without changes sends no signal.
    if (m_rings[row] == ring)
        return;
    // Has to be worked out before the old ring is overwritten. A warning that goes away is not
    // news, but one that changes its text is.
    const bool newWarning = !ring.warning.isEmpty() && ring.warning != m_rings[row].warning;
    m_rings[row] = ring;
    // No roles are listed, which tells views that any of them may have changed.
    emit dataChanged(index(row), index(row));
    if (newWarning) {
        m_announcement = ring.tooltip + QStringLiteral(": ") + ring.warning;
        // Emitted even when the text equals the last announcement, so a warning that cleared and
        // came back is told again.
        emit announced();
    }
}

std::optional<int> DockRingModel::rowOf(const QUuid &id) const
{
    const auto it = m_rows.constFind(id);
    return it == m_rows.constEnd() ? std::nullopt : std::optional(*it);
}

int DockRingModel::rowOfTarget(const QString &target) const
{
    const std::optional<DockTarget> parsed = DockTarget::fromText(target);
    // Text that does not parse and targets of another kind end here, before id() is asked for.
    if (!parsed || parsed->kind() != DockTarget::Kind::account)
        return -1;
    return rowOf(parsed->id()).value_or(-1);
}

int DockRingModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: the rows belong to the invalid root index, and a row has no children.
    return parent.isValid() ? 0 : count();
}

QVariant DockRingModel::data(const QModelIndex &index, int role) const
{
    // Also rejects indexes of another model and rows past the end, so the list access below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DockRing &ring = m_rings[index.row()];
    // Roles outside the enum, such as Qt::DisplayRole, match no case and get an empty value.
    switch (Role(role)) {
    case TargetRole:
        return DockTarget::account(ring.id).text();
    case TooltipRole:
        return ring.tooltip;
    case BadgeTextRole:
        return ring.badgeText;
    case BadgeFontSizeRole:
        return ring.badgeFontSize;
    case RingColorRole:
        return ring.colour;
    case ProgressRole:
        return ring.progress;
    case PercentTextRole:
        return ring.percentText;
    case PercentDimmedRole:
        return ring.percentDimmed;
    case NeedsAttentionRole:
        return ring.needsAttention;
    case AccessibleDescriptionRole:
        return ring.accessibleDescription;
    }
    return {};
}

QHash<int, QByteArray> DockRingModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a C++ error.
    return {{TargetRole, "target"},
            {TooltipRole, "tooltip"},
            {BadgeTextRole, "badgeText"},
            {BadgeFontSizeRole, "badgeFontSize"},
            {RingColorRole, "ringColor"},
            {ProgressRole, "progress"},
            {PercentTextRole, "percentText"},
            {PercentDimmedRole, "percentDimmed"},
            {NeedsAttentionRole, "needsAttention"},
            {AccessibleDescriptionRole, "accessibleDescription"}};
}
