#include "paintedshadow.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Three box blurs approximate a Gaussian; the blur radius is taken as 2 sigma.
std::array<int, 3> boxSizes(qreal sigma)
{
    const int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int smaller = int(std::round(m));
    std::array<int, 3> sizes{};
    for (int i = 0; i < n; ++i)
        sizes[i] = i < smaller ? lower : upper;
    return sizes;
}

// Divides by a window's width with a multiply and a shift, which the
// compiler can vectorise: exact while sum * window < 2^32, far above any sum
// of 8-bit values a window can reach.
struct Divider {
    explicit Divider(int window) : factor((uint64_t(1) << 32) / uint32_t(window) + 1) {}
    uint32_t operator()(uint32_t sum) const { return uint32_t((sum * factor) >> 32); }
    uint64_t factor;
};

// A running-sum box blur along each row, from `in` to `out`, images of 8-bit
// values. Rows equal to the one above (the long straight edges) copy its result.
void blurRows(const QImage &in, QImage &out, int radius)
{
    const int width = in.width();
    const Divider divide(2 * radius + 1);
    for (int y = 0; y < in.height(); ++y) {
        const uchar *line = in.constScanLine(y);
        uchar *result = out.scanLine(y);
        if (y > 0 && std::equal(line, line + width, in.constScanLine(y - 1))) {
            std::copy_n(out.constScanLine(y - 1), width, result);
            continue;
        }
        uint32_t sum = 0;
        for (int i = 0; i <= std::min(radius, width - 1); ++i)
            sum += line[i];
        for (int x = 0; x < width; ++x) {
            result[x] = uchar(divide(sum));
            const int enters = x + radius + 1;
            const int leaves = x - radius;
            sum += (enters < width ? line[enters] : 0) - (leaves >= 0 ? line[leaves] : 0);
        }
    }
}

// The same along each column, a whole row of running sums at a time, so the
// memory is walked in order.
void blurColumns(const QImage &in, QImage &out, int radius)
{
    const int width = in.width();
    const int height = in.height();
    const Divider divide(2 * radius + 1);
    std::vector<uint32_t> sums(width, 0);
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const uchar *line = in.constScanLine(y);
        for (int x = 0; x < width; ++x)
            sums[x] += line[x];
    }
    for (int y = 0; y < height; ++y) {
        uchar *result = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            result[x] = uchar(divide(sums[x]));
        if (const int enters = y + radius + 1; enters < height) {
            const uchar *line = in.constScanLine(enters);
            for (int x = 0; x < width; ++x)
                sums[x] += line[x];
        }
        if (const int leaves = y - radius; leaves >= 0) {
            const uchar *line = in.constScanLine(leaves);
            for (int x = 0; x < width; ++x)
                sums[x] -= line[x];
        }
    }
}

}

namespace PaintedShadow {

int extent(qreal blurRadius)
{
    return int(std::ceil(blurRadius * 1.5));
}

int reach(qreal blurRadius)
{
    int pixels = 0;
    for (int box : boxSizes(blurRadius / 2))
        pixels += (box - 1) / 2;
    return pixels;
}

QImage render(const QPainterPath &path, const QSize &size, qreal blurRadius, const QColor &color)
{
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    QImage blurred(size, QImage::Format_Alpha8);
    for (int box : boxSizes(blurRadius / 2)) {
        blurRows(coverage, blurred, (box - 1) / 2);
        blurColumns(blurred, coverage, (box - 1) / 2);
    }
    // A blurred value is a coverage, 0 to 255: its tinted pixel from a table.
    std::array<QRgb, 256> tinted{};
    const QRgb tint = color.rgba();
    for (int value = 0; value < 256; ++value)
        tinted[value] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), value * qAlpha(tint) / 255));
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        const uchar *line = coverage.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            row[x] = tinted[line[x]];
    }
    return shadow;
}

}
