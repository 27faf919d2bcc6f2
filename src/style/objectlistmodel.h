#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// Rows that are objects, behind one role ("row"); each row announces its own
// changes. Setting a new list keeps the rows both lists share, in place or
// moved, and inserts and removes the others, so views keep the delegates of
// the rows that stay. Owns no row.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Rows appear at most once.
    void setRows(const QList<QObject *> &rows);
    const QList<QObject *> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    // A new list is in place and left some rows out: views let go of their
    // delegates now, before the rows' owner deletes them.
    void rowsDropped();

private:
    // Whether any row went.
    bool removeRowsMissingFrom(const QList<QObject *> &rows);

    QList<QObject *> m_rows;
};
