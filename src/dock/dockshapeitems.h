#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The strip's background: its outline filled and stroked.
class DockShapeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DockShape)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor MEMBER m_fill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor MEMBER m_stroke NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth NOTIFY appearanceChanged)

public:
    explicit DockShapeItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    qreal m_radius = 0;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 0;
};

// The bubble's outline with its arrow: the background (fill) or the overlay (stroke).
class BubbleShapeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BubbleShape)
    Q_PROPERTY(qreal arrowY MEMBER m_arrowY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor MEMBER m_fill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor MEMBER m_stroke NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth NOTIFY appearanceChanged)

public:
    explicit BubbleShapeItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    qreal m_arrowY = 0;
    qreal m_radius = 0;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 0;
};

// The bubble's painted drop shadow. It reaches `extent` past the bubble on every
// side; the caller places it so, shifted down by the shadow's offset.
class BubbleShadowItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BubbleShadow)
    Q_PROPERTY(qreal arrowY MEMBER m_arrowY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY appearanceChanged)
    Q_PROPERTY(int extent READ extent NOTIFY appearanceChanged)

public:
    explicit BubbleShadowItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);
    int extent() const;

signals:
    void appearanceChanged();

private:
    qreal m_arrowY = 0;
    qreal m_radius = 0;
    qreal m_blurRadius = 0;
    QColor m_color = Qt::transparent;
};
