#include "paintedshapes.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using Change = std::function<void(GradientShape &)>;

// A badge as the rows show it: gradient, border and shadow all visible.
std::unique_ptr<GradientShape> badge()
{
    auto shape = std::make_unique<GradientShape>();
    shape->setSize(QSizeF(34, 34));
    shape->setRadius(7);
    shape->setStartColor(QColor(200, 60, 90));
    shape->setEndColor(QColor(120, 20, 60));
    shape->setBorderWidth(0.5);
    shape->setBorderColor(QColor(255, 255, 255, 46));
    shape->setShadowColor(QColor(200, 60, 90, 77));
    shape->setShadowRadius(3);
    shape->setShadowOffset(QPointF(0, 1));
    return shape;
}

QImage picture(const GradientShape &shape, qreal scale = 1)
{
    return shape.render(QRectF(QPointF(0, 0), shape.size() * scale).toAlignedRect().size(), scale);
}

}

Q_DECLARE_METATYPE(Change)

class TestGradientShape : public QObject
{
    Q_OBJECT

private slots:
    void oneLookIsPaintedOnce()
    {
        const auto first = badge();
        const auto second = badge();
        const QImage image = picture(*first);
        QCOMPARE(picture(*second).cacheKey(), image.cacheKey());
        QCOMPARE(image.size(), QSize(34, 34));
        QCOMPARE(image.pixelColor(17, 17).alpha(), 255);
    }

    // A look that differs in any value gets a picture of its own.
    void everyValueShows_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("size") << Change([](GradientShape &s) { s.setSize(QSizeF(30, 30)); }) << qreal(1);
        QTest::newRow("part-pixel size") << Change([](GradientShape &s) { s.setSize(QSizeF(33.5, 33.5)); }) << qreal(1);
        QTest::newRow("scale") << Change([](GradientShape &) {}) << qreal(2);
        QTest::newRow("radius") << Change([](GradientShape &s) { s.setRadius(12); }) << qreal(1);
        QTest::newRow("start colour") << Change([](GradientShape &s) { s.setStartColor(Qt::blue); }) << qreal(1);
        QTest::newRow("end colour") << Change([](GradientShape &s) { s.setEndColor(Qt::green); }) << qreal(1);
        QTest::newRow("start point") << Change([](GradientShape &s) { s.setStartPoint(QPointF(1, 0)); }) << qreal(1);
        QTest::newRow("end point") << Change([](GradientShape &s) { s.setEndPoint(QPointF(0, 1)); }) << qreal(1);
        QTest::newRow("border width") << Change([](GradientShape &s) { s.setBorderWidth(2); }) << qreal(1);
        QTest::newRow("border colour") << Change([](GradientShape &s) { s.setBorderColor(Qt::yellow); }) << qreal(1);
        QTest::newRow("shadow colour") << Change([](GradientShape &s) { s.setShadowColor(QColor(0, 0, 255, 77)); })
                                       << qreal(1);
        QTest::newRow("shadow radius") << Change([](GradientShape &s) { s.setShadowRadius(2); }) << qreal(1);
        QTest::newRow("shadow offset") << Change([](GradientShape &s) { s.setShadowOffset(QPointF(1, 0)); })
                                       << qreal(1);
    }

    void everyValueShows()
    {
        QFETCH(Change, change);
        QFETCH(qreal, scale);
        const QImage before = picture(*badge());
        const auto changed = badge();
        change(*changed);
        const QImage after = picture(*changed, scale);
        QVERIFY(after.cacheKey() != before.cacheKey());
        QVERIFY(after != before);
        QCOMPARE(after, changed->PaintedShape::render(after.size(), scale));
    }
};

QTEST_MAIN(TestGradientShape)

#include "tst_gradientshape.moc"
