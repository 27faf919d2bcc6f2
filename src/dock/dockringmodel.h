#pragma once

#include "dockring.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The strip's rings, one per account in store order. Rings of the same
// accounts are updated in place, so their views keep state and animate.
class DockRingModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the dock panel controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The newest warning to tell screen readers of: "Work: HTTP 500".
    Q_PROPERTY(QString announcement READ announcement NOTIFY announced)

public:
    enum Role {
        TargetRole = Qt::UserRole + 1,
        TooltipRole,
        BadgeTextRole,
        BadgeFontSizeRole,
        RingColorRole,
        ProgressRole,
        PercentTextRole,
        PercentDimmedRole,
        NeedsAttentionRole,
        AccessibleDescriptionRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRings(const QList<DockRing> &rings);
    // One ring in place, announced only when it differs; a new warning is also
    // the announcement.
    void setRing(int row, const DockRing &ring);
    std::optional<int> rowOf(const QUuid &id) const;
    // For QML: the row of the ring a strip target names; -1 for the tools and unknown accounts.
    Q_INVOKABLE int rowOfTarget(const QString &target) const;
    const QList<DockRing> &rings() const { return m_rings; }
    int count() const { return int(m_rings.size()); }
    QString announcement() const { return m_announcement; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    // A ring updated in place took a warning it did not have.
    void announced();

private:
    QList<DockRing> m_rings;
    QString m_announcement;
    QHash<QUuid, int> m_rows;
};
