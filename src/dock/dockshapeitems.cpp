/*
 * Paints the dock's outline, the bubble and the bubble's shadow. The outline is painted whole at
 * its real size. The bubble and its shadow are drawn from a shortened copy instead: cutBubble
 * finds the straight stretches that can be left out, pieces() paints or fetches the copy under a
 * key made of its look, and the copy is returned with the two axes that describe the cuts. Bubbles
 * that differ just in the length of those stretches can therefore share one copy.
 */
#include "dockshapeitems.h"

#include "dockshapes.h"
#include "paintedshadow.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <initializer_list>
#include <iterator>

void OutlineShape::paint(QPainter *painter) const
{
    // outline() is the subclass's part; fill and stroke are the same for each shape.
    paintOutline(painter, outline(boundingRect(), m_radius), m_fill, m_stroke, m_strokeWidth);
}

QPainterPath DockShapeItem::outline(const QRectF &rect, qreal radius) const
{
    return DockShape::path(rect, radius);
}

namespace {

// The bubble cut into pieces: between its rounded corners its edges are
// straight, so the lines there are equal but for the arrow's; the arrow
// is a piece of its own.
struct BubbleCut {
    // The axes count device pixels, while shape and arrowY are in units; scale converts between
    // them.
    PiecedAxis columns;
    PiecedAxis rows;
    QRectF shape;  // the bubble in the copy, in units
    qreal arrowY;  // the arrow's centre in the copy
    QSize pixels;  // the copy's size
};

// Takes the full size in pixels and the bubble in units. Reach is how far, in pixels, a blur
// spreads an edge: 0 for the plain bubble.
BubbleCut cutBubble(const QSize &pixels, qreal scale, const QRectF &shape, qreal arrowY, qreal radius, int reach)
{
    const QRectF body = BubbleShape::body(shape);
    const qreal arrow = BubbleShape::arrowCenter(shape, arrowY, radius);
    // The corners' curves and the arrow's edges end inside a line; the next is straight.
    const auto after = [scale](qreal at) { return int(std::ceil(at * scale)) + 1; };
    // Rounds the other way from after, so a stretch shrinks at both ends. At scale 1.5, an edge at
    // 13 falls on 19.5: after gives 21 and before gives 18.
    const auto before = [scale](qreal at) { return int(std::floor(at * scale)) - 1; };
    // Columns have one straight stretch, between the corners; the rows have two, above and below
    // the arrow.
    PiecedAxis columns(pixels.width(), {{after(body.left() + radius), before(body.right() - radius)}}, reach);
    PiecedAxis rows(pixels.height(),
                    {{after(body.top() + radius), before(arrow - BubbleShape::arrowHalfHeight)},
                     {after(arrow + BubbleShape::arrowHalfHeight), before(body.bottom() - radius)}},
                    reach);
    // Lines removed above the arrow move it up in the copy. With 100 pixels removed at scale 2, it
    // sits 50 units higher.
    const qreal arrowShift = rows.removedBefore(after(arrow + BubbleShape::arrowHalfHeight)) / scale;
    // Takes off just the removed pixels, converted to units, so the corners and any margin around
    // the bubble keep their size.
    const QRectF shortShape(shape.topLeft(), shape.size() - QSizeF(pixels.width() - columns.shortLength(),
                                                                    pixels.height() - rows.shortLength()) / scale);
    const QSize shortPixels(columns.shortLength(), rows.shortLength());
    return {columns, rows, shortShape, arrow - arrowShift, shortPixels};
}

QByteArray lookOf(std::initializer_list<qreal> values)
{
    // The bytes are copied, so the key outlives the list. Values match bit for bit, and the
    // slightest difference makes another key.
    return QByteArray(reinterpret_cast<const char *>(std::data(values)), qsizetype(values.size() * sizeof(qreal)));
}

}

// Static, so that BubbleShapeItem, which is not an OutlineShape, paints its fill and stroke the
// same way.
void OutlineShape::paintOutline(QPainter *painter, const QPainterPath &path, const QColor &fill, const QColor &stroke,
                                qreal strokeWidth)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0)
        painter->fillPath(path, fill);
    if (stroke.alpha() > 0 && strokeWidth > 0)
        painter->strokePath(path, QPen(stroke, strokeWidth));
}

PiecedShape::Pieces BubbleShapeItem::pieces(const QSize &pixels, qreal scale) const
{
    const BubbleCut cut = cutBubble(pixels, scale, boundingRect(), m_arrowY, m_radius, 0);
    // Whatever the painting below uses must be in this key, or a change to it would show an old
    // copy. The leading 0 sets it apart from the shadow's key, which starts with 1.
    const QByteArray look = lookOf({0, qreal(cut.pixels.width()), qreal(cut.pixels.height()), scale,
                                    cut.shape.width(), cut.shape.height(), cut.arrowY, m_radius,
                                    qreal(m_fill.rgba()), qreal(m_stroke.rgba()), m_strokeWidth});
    const QImage copy = cachedCopy(look, [&] {
        const QPainterPath path = BubbleShape::path(cut.shape, cut.arrowY, m_radius);
        return PaintedShape::picture(cut.pixels, scale, [&](QPainter *painter) {
            OutlineShape::paintOutline(painter, path, m_fill, m_stroke, m_strokeWidth);
        });
    });
    return {copy, cut.columns, cut.rows};
}

int BubbleShadowItem::extent() const
{
    return PaintedShadow::extent(m_blurRadius);
}

PiecedShape::Pieces BubbleShadowItem::pieces(const QSize &pixels, qreal scale) const
{
    // The item is larger than the bubble by the extent on each side, so the bubble is inset by it.
    const qreal e = extent();
    const QRectF shape(e, e, width() - 2 * e, height() - 2 * e);
    // The arrow's position is relative to the bubble and needs the same shift: with an extent of
    // 20, 50 becomes 70. The blur's reach goes in as device pixels, like the sizes being cut.
    const BubbleCut cut = cutBubble(pixels, scale, shape, m_arrowY + e, m_radius,
                                    PaintedShadow::reach(m_blurRadius * scale));
    const QByteArray look = lookOf({1, qreal(cut.pixels.width()), qreal(cut.pixels.height()), scale,
                                    cut.shape.width(), cut.shape.height(), cut.arrowY, m_radius, m_blurRadius,
                                    qreal(m_color.rgba())});
    const QImage copy = cachedCopy(look, [&] {
        // The shadow is rendered in device pixels, so the path and the blur radius are both scaled
        // first.
        const QPainterPath path =
            QTransform::fromScale(scale, scale).map(BubbleShape::path(cut.shape, cut.arrowY, m_radius));
        QImage shadow = PaintedShadow::render(path, cut.pixels, m_blurRadius * scale, m_color);
        // Set after rendering: it leaves the pixels alone and makes the image count as its size in
        // units when drawn.
        shadow.setDevicePixelRatio(scale);
        return shadow;
    });
    return {copy, cut.columns, cut.rows};
}
