#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An item showing a picture it renders itself: again whenever one of its
// values is assigned or its size changes, and shown as one image. (A
// QQuickPaintedItem on the software scene graph keeps its pixmap beside the
// texture's copy, copies it before each repaint and clears it through the
// paint engine's thread pool.)
class ImageShape : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ImageShape(QQuickItem *parent = nullptr);

    // The picture, `pixels` in size at `scale` device pixels per unit.
    virtual QImage render(const QSize &pixels, qreal scale) const = 0;

signals:
    void changed();

protected:
    template<typename T>
    void assign(T &field, const T &value)
    {
        field = value;
        emit changed();
    }

    // The picture's size in whole device pixels at `scale`.
    QSize pixelSize(qreal scale) const;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
};
