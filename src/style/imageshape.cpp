#include "imageshape.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <memory>

namespace {

// An image node whose texture this node owns: whether an image node deletes
// the texture it replaces differs between Qt versions.
class ShapeNode : public QSGNode
{
public:
    explicit ShapeNode(QSGImageNode *image) : image(image) { appendChildNode(image); }

    void show(std::unique_ptr<QSGTexture> next, const QRectF &rect)
    {
        image->setTexture(next.get());
        image->setRect(rect);
        texture = std::move(next);
    }

    QSGImageNode *image;
    std::unique_ptr<QSGTexture> texture;
};

}

ImageShape::ImageShape(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &ImageShape::changed, this, [this] { update(); });
}

QSGNode *ImageShape::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const qreal scale = window()->effectiveDevicePixelRatio();
    const QSize pixels = pixelSize(scale);
    if (pixels.isEmpty()) {
        delete node;
        return nullptr;
    }
    auto *shape = static_cast<ShapeNode *>(node);
    if (!shape) {
        shape = new ShapeNode(window()->createImageNode());
        shape->image->setFiltering(QSGTexture::Linear);
    }
    shape->show(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(render(pixels, scale))),
                QRectF(QPointF(0, 0), QSizeF(pixels) / scale));
    return shape;
}

QSize ImageShape::pixelSize(qreal scale) const
{
    // Whole pixels, shown one to one: a part-pixel edge stays sharp, not scaled.
    return QRectF(QPointF(0, 0), size() * scale).toAlignedRect().size();
}

void ImageShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ImageShape::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}
