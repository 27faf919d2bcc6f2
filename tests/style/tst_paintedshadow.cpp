#include "paintedshadow.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// The shadow as plainly as it can be said: the coverage, blurred by three
// boxes whose sizes come from sigma, each a mean over the window with zero
// past the edges (rounded down), then tinted.
std::vector<int> boxes(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int smaller = int(std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4)));
    return {0 < smaller ? lower : lower + 2, 1 < smaller ? lower : lower + 2, 2 < smaller ? lower : lower + 2};
}

QImage referenceShadow(const QPainterPath &path, const QSize &size, qreal blurRadius, const QColor &color)
{
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    const int w = size.width(), h = size.height();
    std::vector<int> v(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[size_t(y) * w + x] = coverage.constScanLine(y)[x];
    const auto at = [&](const std::vector<int> &from, int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : from[size_t(y) * w + x];
    };
    for (int box : boxes(blurRadius / 2)) {
        const int r = (box - 1) / 2;
        for (bool rows : {true, false}) {
            std::vector<int> out(v.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum = 0;
                    for (int i = -r; i <= r; ++i)
                        sum += rows ? at(v, x + i, y) : at(v, x, y + i);
                    out[size_t(y) * w + x] = sum / (2 * r + 1);
                }
            v = out;
        }
    }
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shadow.setPixel(x, y, qPremultiply(qRgba(color.red(), color.green(), color.blue(),
                                                     v[size_t(y) * w + x] * color.alpha() / 255)));
    return shadow;
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}

class TestPaintedShadow : public QObject
{
    Q_OBJECT

private slots:
    void matchesThePlainBlur_data()
    {
        QTest::addColumn<QPainterPath>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("blurRadius");
        QTest::addColumn<QColor>("color");
        // Long straight edges: most rows are alike.
        QTest::newRow("bubble") << roundedRect(QRectF(21, 21, 60, 140), 16) << QSize(102, 182) << qreal(14)
                                << QColor(0, 0, 0, 102);
        QPainterPath arrow = roundedRect(QRectF(10, 10, 50, 90), 8);
        arrow.addPolygon(QPolygonF({QPointF(60, 40), QPointF(70, 48), QPointF(60, 56)}));
        QTest::newRow("with an arrow") << arrow << QSize(80, 110) << qreal(6) << QColor(20, 40, 200, 255);
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(3.5, 7.25, 30, 41));
        QTest::newRow("curved, translucent tint") << ellipse << QSize(40, 56) << qreal(9) << QColor(255, 128, 0, 77);
        QTest::newRow("no blur") << roundedRect(QRectF(2, 2, 20, 12), 4) << QSize(24, 16) << qreal(0)
                                 << QColor(0, 0, 0, 255);
        QTest::newRow("window wider than the image")
            << roundedRect(QRectF(1, 1, 4, 30), 1) << QSize(6, 32) << qreal(40) << QColor(0, 0, 0, 255);
        QTest::newRow("one pixel wide") << roundedRect(QRectF(0, 2, 1, 20), 0) << QSize(1, 24) << qreal(5)
                                        << QColor(0, 0, 0, 255);
    }

    void matchesThePlainBlur()
    {
        QFETCH(QPainterPath, path);
        QFETCH(QSize, size);
        QFETCH(qreal, blurRadius);
        QFETCH(QColor, color);
        const QImage shadow = PaintedShadow::render(path, size, blurRadius, color);
        QCOMPARE(shadow.size(), size);
        QCOMPARE(shadow, referenceShadow(path, size, blurRadius, color));
    }
};

QTEST_MAIN(TestPaintedShadow)

#include "tst_paintedshadow.moc"
