/*
 * Checks that picture items assembled from pieces match, pixel for pixel, references painted in
 * one go. The helpers build each reference directly from the path and painting functions, and
 * build the matching item through its properties, so both sides share the same radius, blur and
 * colours. The tests compare rendered images across sizes and scales, then the reuse of the stored
 * copy, and last what a real window shows.
 */
#include "dockshapeitems.h"
#include "dockshapes.h"
#include "paintedshadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <QTransform>

#include <memory>

namespace {

constexpr qreal radius = 16;
constexpr qreal blur = 14;
const QColor fill(38, 38, 42);
const QColor stroke(255, 255, 255, 26);
const QColor shade(0, 0, 0, 102);

// Rounds outward, so a partly covered pixel still gets its row or column: 300.5 by 437.25 at scale
// 1 gives 301 by 438.
QSize pixelsOf(const QSizeF &size, qreal scale)
{
    return QRectF(QPointF(0, 0), size * scale).toAlignedRect().size();
}

// The bubble painted whole at its size, as one picture.
QImage wholeBubble(const QSizeF &size, qreal arrowY, qreal scale)
{
    const QPainterPath path = BubbleShape::path(QRectF(QPointF(0, 0), size), arrowY, radius);
    QImage image = PaintedShape::picture(pixelsOf(size, scale), scale, [&](QPainter *painter) {
        OutlineShape::paintOutline(painter, path, fill, stroke, 0.5);
    });
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Here size includes the margin for the blur on all sides, while arrowY counts from the top of the
// bubble itself, hence the added extent.
QImage wholeShadow(const QSizeF &size, qreal arrowY, qreal scale)
{
    const int e = PaintedShadow::extent(blur);
    const QRectF shape(e, e, size.width() - 2 * e, size.height() - 2 * e);
    // The path and the blur are both scaled by hand because the shadow is rendered in device
    // pixels; the ratio is set on the image only afterwards.
    const QPainterPath path = QTransform::fromScale(scale, scale).map(BubbleShape::path(shape, arrowY + e, radius));
    QImage image = PaintedShadow::render(path, pixelsOf(size, scale), blur * scale, shade);
    image.setDevicePixelRatio(scale);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Properties are set by name, so a misspelt one still compiles and merely leaves the item's own
// value in place.
std::unique_ptr<BubbleShapeItem> bubble(const QSizeF &size, qreal arrowY)
{
    auto item = std::make_unique<BubbleShapeItem>();
    item->setSize(size);
    item->setProperty("arrowY", arrowY);
    item->setProperty("radius", radius);
    item->setProperty("fillColor", fill);
    item->setProperty("strokeColor", stroke);
    item->setProperty("strokeWidth", 0.5);
    return item;
}

std::unique_ptr<BubbleShadowItem> shadow(const QSizeF &size, qreal arrowY)
{
    auto item = std::make_unique<BubbleShadowItem>();
    item->setSize(size);
    item->setProperty("arrowY", arrowY);
    item->setProperty("radius", radius);
    item->setProperty("blurRadius", blur);
    item->setProperty("color", shade);
    return item;
}

// Brings both sides of a comparison to one format, since QCOMPARE also fails on images whose
// formats differ.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A picture over a white window, as the window shows it.
QImage overWhite(const QImage &picture, const QSize &window)
{
    QImage image(window, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is finished before it is
    // converted.
    QPainter(&image).drawImage(QPoint(0, 0), picture);
    return argb(image);
}

}

// The bubble and its shadow are drawn from small copies cut into pieces; the
// pieces put together give the very pixels of the bubble painted whole.
class TestBubblePieces : public QObject
{
    Q_OBJECT

private slots:
    void samePixels_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("arrowY");
        QTest::addColumn<qreal>("scale");

        // The numbers need their decimal point: a plain 250 would be an int and not match the
        // qreal column.
        QTest::newRow("tall, arrow in the middle") << QSizeF(300, 600) << 250.0 << 1.0;
        QTest::newRow("arrow held below the top corner") << QSizeF(300, 600) << 3.0 << 1.0;
        QTest::newRow("arrow held above the bottom corner") << QSizeF(300, 600) << 640.0 << 1.0;
        QTest::newRow("too short to stretch") << QSizeF(120, 60) << 30.0 << 1.0;
        QTest::newRow("part-pixel height and arrow") << QSizeF(300.5, 437.25) << 123.4 << 1.0;
        QTest::newRow("two device pixels a unit") << QSizeF(300, 600) << 250.0 << 2.0;
        QTest::newRow("part-pixel at twice the pixels") << QSizeF(291.5, 437.25) << 200.3 << 2.0;
    }

    void samePixels()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, arrowY);
        QFETCH(qreal, scale);

        const auto body = bubble(size, arrowY);
        QCOMPARE(argb(body->render(pixelsOf(size, scale), scale)), wholeBubble(size, arrowY, scale));
        const int e = PaintedShadow::extent(blur);
        const QSizeF around = size + QSizeF(2 * e, 2 * e);
        // This local hides the shadow colour of the same name; the helper still uses the colour.
        const auto shade = shadow(around, arrowY);
        QCOMPARE(argb(shade->render(pixelsOf(around, scale), scale)), wholeShadow(around, arrowY, scale));
    }

    // A change of height paints no new picture, and the copy is a small part of the picture.
    void heightKeepsTheCopy_data()
    {
        QTest::addColumn<bool>("isShadow");
        QTest::newRow("bubble") << false;
        QTest::newRow("shadow") << true;
    }

    void heightKeepsTheCopy()
    {
        QFETCH(bool, isShadow);

        const auto piecesAt = [&](qreal height) {
            const QSizeF size(300, height);
            // Wrapping one branch in the base pointer gives the conditional a common type, as the
            // two item pointers don't convert to each other.
            const std::unique_ptr<PiecedShape> item =
                isShadow ? std::unique_ptr<PiecedShape>(shadow(size, 120)) : bubble(size, 120);
            return item->pieces(pixelsOf(size, 1), 1);
        };
        const PiecedShape::Pieces tall = piecesAt(700);
        const PiecedShape::Pieces taller = piecesAt(731);
        // Equal cache keys mean shared image data, not just equal pixels. Each call makes a fresh
        // item, so the copy has to be shared between items.
        QCOMPARE(taller.copy.cacheKey(), tall.copy.cacheKey());
        // For 300 by 700 the copy must stay under 42000 pixels, a fifth of the whole.
        QVERIFY2(tall.copy.width() * tall.copy.height() * 5 < 300 * 700,
                 qPrintable(QStringLiteral("copy %1 x %2").arg(tall.copy.width()).arg(tall.copy.height())));
        QCOMPARE(taller.rows.length(), 731);
    }

    // What the scene graph shows of the pieces, read back from a window.
    void windowShowsThePicture()
    {
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(400, 700);
        const int e = PaintedShadow::extent(blur);
        const QSizeF size(300, 520);
        const auto shade = shadow(size + QSizeF(2 * e, 2 * e), 200);
        // This sets only the visual parent; the unique_ptr keeps ownership and, declared after the
        // window, deletes the item first.
        shade->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = argb(window.grabWindow());
        // The reference below is painted at scale 1, so another ratio can't be compared.
        if (window.effectiveDevicePixelRatio() != 1)
            QSKIP("the window is not drawn at one pixel a unit");
        QCOMPARE(shown, overWhite(wholeShadow(shade->size(), 200, 1), window.size()));

        // Taller, with the same arrow: the same pieces, stretched further.
        shade->setHeight(shade->height() + 90);
        const QImage taller = overWhite(wholeShadow(shade->size(), 200, 1), window.size());
        // The new height reaches the screen with a later frame, so the window is grabbed again
        // until it matches or time runs out.
        QTRY_COMPARE(argb(window.grabWindow()), taller);
    }
};

QTEST_MAIN(TestBubblePieces)
#include "tst_bubblepieces.moc"
