#include "piecedshape.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <memory>
#include <utility>

namespace {

// The pieces, each an image node showing part of one texture that this node owns.
class PiecesNode : public QSGNode
{
public:
    void show(QQuickWindow *window, const PiecedShape::Pieces &pieces, qreal scale)
    {
        // The same copy, as after a change of height that kept the look, keeps its texture.
        // The one it replaces goes once no piece shows it.
        std::unique_ptr<QSGTexture> replaced;
        if (!texture || pieces.copy.cacheKey() != copyKey) {
            replaced = std::exchange(texture, std::unique_ptr<QSGTexture>(window->createTextureFromImage(pieces.copy)));
            copyKey = pieces.copy.cacheKey();
        }
        const auto &columns = pieces.columns.segments();
        const auto &rows = pieces.rows.segments();
        const int wanted = int(columns.size() * rows.size());
        while (childCount() > wanted)
            delete lastChild();
        auto *child = static_cast<QSGImageNode *>(firstChild());
        int top = 0;
        for (const auto &row : rows) {
            int left = 0;
            for (const auto &column : columns) {
                // A node joins the tree only once it has all it shows.
                QSGImageNode *image = child ? child : window->createImageNode();
                if (!child) {
                    image->setOwnsTexture(false);
                    // One to one, and a stretched line repeated exactly.
                    image->setFiltering(QSGTexture::Nearest);
                }
                image->setTexture(texture.get());
                image->setSourceRect(QRectF(column.from, row.from, column.size, row.size));
                image->setRect(QRectF(left / scale, top / scale, column.length / scale, row.length / scale));
                if (child)
                    child = static_cast<QSGImageNode *>(child->nextSibling());
                else
                    appendChildNode(image);
                left += column.length;
            }
            top += row.length;
        }
    }

    std::unique_ptr<QSGTexture> texture;
    qint64 copyKey = 0;
};

}

QImage PiecedShape::cachedCopy(const QByteArray &look, const std::function<QImage()> &paint)
{
    // Recent copies, up to 1 MiB.
    static QMutex mutex;
    static QCache<QByteArray, QImage> copies(1 << 20);
    {
        const QMutexLocker lock(&mutex);
        if (const QImage *copy = copies.object(look))
            return *copy;
    }
    const QImage copy = paint();
    const QMutexLocker lock(&mutex);
    copies.insert(look, new QImage(copy), qMax<qsizetype>(1, copy.sizeInBytes()));
    return copy;
}

QImage PiecedShape::render(const QSize &pixels, qreal scale) const
{
    const Pieces cut = pieces(pixels, scale);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        int top = 0;
        for (const auto &row : cut.rows.segments()) {
            int left = 0;
            for (const auto &column : cut.columns.segments()) {
                painter.drawImage(QRect(left, top, column.length, row.length), cut.copy,
                                  QRect(column.from, row.from, column.size, row.size));
                left += column.length;
            }
            top += row.length;
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QSGNode *PiecedShape::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const qreal scale = window()->effectiveDevicePixelRatio();
    const QSize pixels = pixelSize(scale);
    if (pixels.isEmpty()) {
        delete node;
        return nullptr;
    }
    auto *shown = static_cast<PiecesNode *>(node);
    if (!shown)
        shown = new PiecesNode;
    shown->show(window(), pieces(pixels, scale), scale);
    return shown;
}
