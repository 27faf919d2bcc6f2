#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The dial of a ring in the strip: a filled disc, the track and the usage arc,
// which starts at the top and grows clockwise.
class RingDialItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RingDial)
    Q_PROPERTY(qreal progress MEMBER m_progress NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor MEMBER m_fill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_track NOTIFY appearanceChanged)
    Q_PROPERTY(QColor arcColor MEMBER m_arc NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(qreal inset MEMBER m_inset NOTIFY appearanceChanged)

public:
    explicit RingDialItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    qreal m_progress = 0;
    QColor m_fill = Qt::transparent;
    QColor m_track = Qt::transparent;
    QColor m_arc = Qt::transparent;
    qreal m_lineWidth = 0;
    qreal m_inset = 0;
};
