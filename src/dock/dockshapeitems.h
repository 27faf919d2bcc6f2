/*
 * Declares the QML items that draw the dock's strip and its bubble. OutlineShape paints a path
 * that its subclass supplies, while the two bubble items return pieces of a cached picture. Their
 * properties write straight to the fields and emit changed when a value differs, so the painting
 * code reads the fields as they are and needs no setters.
 */
#pragma once

#include "paintedshapes.h"
#include "piecedshape.h"

#include <QColor>
#include <QPainterPath>

// An outline of the dock, filled and stroked.
class OutlineShape : public PaintedShape
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(QColor fillColor MEMBER m_fill NOTIFY changed)
    Q_PROPERTY(QColor strokeColor MEMBER m_stroke NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth NOTIFY changed)

public:
    using PaintedShape::PaintedShape;
    void paint(QPainter *painter) const override;
    static void paintOutline(QPainter *painter, const QPainterPath &path, const QColor &fill, const QColor &stroke,
                             qreal strokeWidth);

protected:
    // Gets the item's bounding rectangle and radius on each paint, and returns the path in the
    // item's own coordinates.
    virtual QPainterPath outline(const QRectF &rect, qreal radius) const = 0;

private:
    qreal m_radius = 0;
    // Transparent by default, and a transparent colour is skipped when painting, so an item can
    // set just a fill or just a stroke.
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    // In units; 0 draws no stroke, whatever its colour.
    qreal m_strokeWidth = 0;
};

// Adds nothing but the path; the radius, colours and painting come from OutlineShape.
class DockShapeItem : public OutlineShape
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DockShape)

public:
    using OutlineShape::OutlineShape;

protected:
    QPainterPath outline(const QRectF &rect, qreal radius) const override;
};

// The bubble's background (fill) or its overlay (stroke), drawn in pieces.
class BubbleShapeItem : public PiecedShape
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BubbleShape)
    Q_PROPERTY(qreal arrowY MEMBER m_arrowY NOTIFY changed)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(QColor fillColor MEMBER m_fill NOTIFY changed)
    Q_PROPERTY(QColor strokeColor MEMBER m_stroke NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth NOTIFY changed)

public:
    using PiecedShape::PiecedShape;
    // Takes the item's size in device pixels and the scale from units to pixels.
    Pieces pieces(const QSize &pixels, qreal scale) const override;

private:
    // Measured in the item's coordinates, which here are the bubble's own.
    qreal m_arrowY = 0;
    qreal m_radius = 0;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 0;
};

// The bubble's painted drop shadow, drawn in pieces. It reaches `extent` past
// the bubble on every side; the caller places it so, shifted down by the
// shadow's offset.
class BubbleShadowItem : public PiecedShape
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BubbleShadow)
    Q_PROPERTY(qreal arrowY MEMBER m_arrowY NOTIFY changed)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(qreal blurRadius MEMBER m_blurRadius NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)
    Q_PROPERTY(int extent READ extent NOTIFY changed)

public:
    using PiecedShape::PiecedShape;
    Pieces pieces(const QSize &pixels, qreal scale) const override;
    // Follows from the blur radius alone, so QML can read it to size and place the item but cannot
    // set it.
    int extent() const;

private:
    // Measured from the bubble's top, not the item's, so it can be bound to the same value as the
    // bubble's; pieces() adds the extent.
    qreal m_arrowY = 0;
    qreal m_radius = 0;
    // In units; multiplied by the scale when the shadow is rendered, so the blur looks equally
    // wide on each screen.
    qreal m_blurRadius = 0;
    QColor m_color = Qt::transparent;
};
