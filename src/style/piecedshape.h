#pragma once

#include "imageshape.h"
#include "piecedaxis.h"

#include <QtQml/qqmlregistration.h>

#include <functional>

// A picture with long straight stretches (a rounded panel, its shadow) drawn
// from a small copy: fixed pieces shown one to one, and single lines of the
// copy stretched over the runs of equal lines. A new size paints only the
// small copy, and none at all when it keeps the copy's look.
class PiecedShape : public ImageShape
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    struct Pieces {
        QImage copy;
        PiecedAxis columns;
        PiecedAxis rows;
    };

    using ImageShape::ImageShape;

    // The copy of the picture `pixels` in size at `scale` device pixels per unit, and how it is cut.
    virtual Pieces pieces(const QSize &pixels, qreal scale) const = 0;
    // The whole picture, put together from the pieces.
    QImage render(const QSize &pixels, qreal scale) const override;

protected:
    // The copy painted by `paint`, or the one painted before for the same `look`:
    // the same image, so the pieces keep their texture.
    static QImage cachedCopy(const QByteArray &look, const std::function<QImage()> &paint);
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
};
