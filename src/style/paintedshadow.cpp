#include "paintedshadow.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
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

// One running-sum box blur along rows (stride 1) or columns (stride width).
void boxBlur(std::vector<int> &values, int width, int height, int radius, bool alongRows)
{
    if (radius <= 0)
        return;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    const int window = 2 * radius + 1;
    std::vector<int> line(length);
    for (int l = 0; l < lines; ++l) {
        const int start = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i)
            line[i] = values[start + i * step];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            values[start + i * step] = sum / window;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}

}

namespace PaintedShadow {

int extent(qreal blurRadius)
{
    return int(std::ceil(blurRadius * 1.5));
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
    const int width = size.width();
    const int height = size.height();
    std::vector<int> values(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = coverage.constScanLine(y);
        std::copy(row, row + width, values.begin() + qsizetype(y) * width);
    }
    for (int box : boxSizes(blurRadius / 2)) {
        boxBlur(values, width, height, (box - 1) / 2, true);
        boxBlur(values, width, height, (box - 1) / 2, false);
    }
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    const QRgb tint = color.rgba();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = values[size_t(y) * width + x] * qAlpha(tint) / 255;
            row[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), a));
        }
    }
    return shadow;
}

}
