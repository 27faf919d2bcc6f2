#include "statusiconrenderer.h"

#include "statusdrawing.h"
#include "symbols.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using namespace StatusDrawing;

constexpr qreal ringBox = 17;
constexpr qreal centreLine = 11;
constexpr qreal outerRadius = 7.3;
constexpr qreal outerLineWidth = 2.4;
constexpr qreal innerRadius = 3.1;
constexpr qreal innerLineWidth = 2.2;
constexpr int margin = 1;
constexpr int fallbackSize = 18;

// A transparent image the size of the painter's.
QImage layerFor(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    QImage layer(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(device->devicePixelRatioF());
    layer.fill(Qt::transparent);
    return layer;
}

// Draws the text with the lower edge of its box (22 − height) / 2 + 0.5 above
// the image's bottom.
void drawText(QPainter &painter, qreal x, const QString &text, const QFont &font, const QColor &colour)
{
    const QFontMetricsF metrics(font);
    const qreal top = (StatusIconRenderer::imageHeight - metrics.height()) * 0.5 - 0.5;
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, top + metrics.ascent()), text);
}

QImage blankImage(QSize logicalSize, qreal devicePixelRatio)
{
    QImage image(QSize(int(std::ceil(logicalSize.width() * devicePixelRatio)),
                       int(std::ceil(logicalSize.height() * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

QImage fallbackImage(const StatusIconRenderer::Panel &panel)
{
    QImage image = blankImage(QSize(fallbackSize, fallbackSize), panel.devicePixelRatio);
    image.setText(QStringLiteral("Description"), QStringLiteral("Quotaring"));
    const QString family = Symbols::fontFamily();
    if (family.isEmpty())
        return image;
    QFont font(family);
    font.setPixelSize(fallbackSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(panel.label);
    painter.drawText(QRectF(0, 0, fallbackSize, fallbackSize), Qt::AlignCenter, Symbols::glyph(QStringLiteral("gauge.medium")));
    return image;
}

int gapFor(MenuStyle style)
{
    return style == MenuStyle::compact ? 4 : 10;
}

}

namespace StatusIconRenderer {

QFont badgeFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

QFont valueFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QList<Layout> layouts(const QList<Segment> &segments, MenuStyle style, const QFont &badgeFont,
                      const QFont &valueFont)
{
    const QFontMetricsF badgeMetrics(badgeFont);
    const QFontMetricsF valueMetrics(valueFont);
    QList<Layout> result;
    result.reserve(segments.size());
    for (const Segment &segment : segments) {
        Layout layout{segment, segment.badge.isEmpty() ? QStringLiteral("?") : segment.badge, std::nullopt, 0, 0, 0};
        if (style == MenuStyle::ringsAndPercent || style == MenuStyle::text)
            layout.value = StatusDrawing::valueText(segment.shown);
        if (style == MenuStyle::compact) {
            layout.width = int(ringBox);
            result.append(layout);
            continue;
        }
        layout.badgeWidth = int(std::ceil(badgeMetrics.horizontalAdvance(layout.badge)));
        if (layout.value)
            layout.valueWidth = int(std::ceil(valueMetrics.horizontalAdvance(*layout.value)));
        switch (style) {
        case MenuStyle::ringsAndPercent: layout.width = int(ringBox) + 4 + layout.badgeWidth + 3 + layout.valueWidth; break;
        case MenuStyle::rings: layout.width = int(ringBox) + 3 + layout.badgeWidth; break;
        case MenuStyle::text: layout.width = layout.badgeWidth + 4 + layout.valueWidth; break;
        case MenuStyle::compact: break;
        }
        result.append(layout);
    }
    return result;
}

QImage image(const QList<Segment> &segments, MenuStyle style, const Panel &panel)
{
    if (segments.isEmpty())
        return fallbackImage(panel);

    const QFont badge = badgeFont();
    const QFont value = valueFont();
    const QList<Layout> measured = layouts(segments, style, badge, value);
    const int gap = gapFor(style);
    int width = int(measured.size() - 1) * gap + 2 * margin;
    for (const Layout &layout : measured)
        width += layout.width;

    QImage image = blankImage(QSize(width, imageHeight), panel.devicePixelRatio);
    image.setText(QStringLiteral("Description"), QStringLiteral("Claude usage"));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawSegments(painter, measured, style, badge, value, ringBox, centreLine, gap, panel.label);
    return image;
}

void drawSegments(QPainter &painter, const QList<Layout> &layouts, MenuStyle style, const QFont &badgeFont,
                  const QFont &valueFont, qreal ringBox, qreal centreLine, qreal gap, const QColor &label)
{
    const SystemColors system = SystemColors::forLabel(label);
    // Translucent strokes are many times slower to rasterize than opaque ones,
    // so the tracks are drawn opaque on a layer that is blended in once.
    QImage tracks = layerFor(painter);
    QPainter trackPainter(&tracks);
    trackPainter.setRenderHint(QPainter::Antialiasing);
    trackPainter.setPen(withAlpha(label, 1));

    qreal x = margin;
    for (const Layout &layout : layouts) {
        if (style != MenuStyle::text) {
            const QPointF centre(x + ringBox / 2, centreLine);
            drawTrack(trackPainter, centre, outerRadius, outerLineWidth);
            drawTrack(trackPainter, centre, innerRadius, innerLineWidth);
            drawUsage(painter, centre, outerRadius, outerLineWidth, layout.segment.session, system);
            drawUsage(painter, centre, innerRadius, innerLineWidth, layout.segment.weekly, system);
            x += ringBox + (style == MenuStyle::rings ? 3 : 4);
            if (style == MenuStyle::compact) {
                x += gap - 4;
                continue;
            }
        }
        drawText(painter, x, layout.badge, badgeFont, withAlpha(label, 0.72));
        x += layout.badgeWidth;
        if (layout.value) {
            x += style == MenuStyle::ringsAndPercent ? 3 : 4;
            drawText(painter, x, *layout.value, valueFont, valueColor(layout.segment, label, system));
            x += layout.valueWidth;
        }
        x += gap;
    }

    // Beneath everything drawn so far, as if the tracks had been drawn first.
    trackPainter.end();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.setOpacity(0.2);
    painter.drawImage(QPointF(0, 0), tracks);
    painter.restore();
}

}
