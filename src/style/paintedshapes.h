#pragma once

#include "imageshape.h"

#include <QColor>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Shapes the software scene graph cannot draw by itself (diagonal gradients,
// soft shadows, stroked arcs), painted with QPainter.
class PaintedShape : public ImageShape
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using ImageShape::ImageShape;

    // Draws in item coordinates on a clear image, antialiased.
    virtual void paint(QPainter *painter) const = 0;
    QImage render(const QSize &pixels, qreal scale) const override;
    // A clear image `pixels` in size, drawn by `draw` in units of `scale` device pixels.
    static QImage picture(const QSize &pixels, qreal scale, const std::function<void(QPainter *)> &draw);
};

// A rounded rectangle filled with a two-stop linear gradient, with an optional
// border drawn inside its edge and an optional soft shadow. The shape is
// inset by `shadowMargin` so the shadow fits; callers extend the item by it.
class GradientShape : public PaintedShape
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor startColor MEMBER m_startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor MEMBER m_endColor WRITE setEndColor NOTIFY changed)
    // Gradient ends in unit coordinates of the shape: (0, 0) top-leading, (1, 1) bottom-trailing.
    Q_PROPERTY(QPointF startPoint MEMBER m_startPoint WRITE setStartPoint NOTIFY changed)
    Q_PROPERTY(QPointF endPoint MEMBER m_endPoint WRITE setEndPoint NOTIFY changed)
    Q_PROPERTY(qreal borderWidth MEMBER m_borderWidth WRITE setBorderWidth NOTIFY changed)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor WRITE setShadowColor NOTIFY changed)
    Q_PROPERTY(qreal shadowRadius MEMBER m_shadowRadius WRITE setShadowRadius NOTIFY changed)
    Q_PROPERTY(QPointF shadowOffset MEMBER m_shadowOffset WRITE setShadowOffset NOTIFY changed)
    Q_PROPERTY(qreal shadowMargin READ shadowMargin NOTIFY changed)

public:
    explicit GradientShape(QQuickItem *parent = nullptr);

    void setRadius(qreal radius);
    void setStartColor(const QColor &colour);
    void setEndColor(const QColor &colour);
    void setStartPoint(QPointF point);
    void setEndPoint(QPointF point);
    void setBorderWidth(qreal width);
    void setBorderColor(const QColor &colour);
    void setShadowColor(const QColor &colour);
    void setShadowRadius(qreal radius);
    void setShadowOffset(QPointF offset);
    qreal shadowMargin() const;

    // Badges and bars of one look, in every row that shows one, are painted once.
    QImage render(const QSize &pixels, qreal scale) const override;
    void paint(QPainter *painter) const override;

private:
    void paintShadow(QPainter *painter, const QRectF &shape, qreal radius) const;

    qreal m_radius = 0;
    QColor m_startColor = Qt::transparent;
    QColor m_endColor = Qt::transparent;
    QPointF m_startPoint{0, 0};
    QPointF m_endPoint{1, 1};
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::transparent;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowRadius = 0;
    QPointF m_shadowOffset;
};

// A circle of `diameter` stroked from the top clockwise over `fraction` of its
// length, with round caps. The item is the circle plus the line's width.
class ArcShape : public PaintedShape
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal diameter MEMBER m_diameter WRITE setDiameter NOTIFY changed)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(qreal fraction MEMBER m_fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY changed)

public:
    explicit ArcShape(QQuickItem *parent = nullptr);

    void setDiameter(qreal diameter);
    void setLineWidth(qreal width);
    void setFraction(qreal fraction);
    void setColor(const QColor &colour);

    void paint(QPainter *painter) const override;

private:
    qreal m_diameter = 0;
    qreal m_lineWidth = 1;
    qreal m_fraction = 1;
    QColor m_color = Qt::white;
};
