#include "statussquareicon.h"

#include "statusdrawing.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace StatusDrawing;

// Measures in units of the 22-pixel design square.
struct Ring {
    QPointF centre;
    qreal outerRadius, outerWidth, innerRadius, innerWidth;
};

// Alone, the ring fills the square; above a caption it keeps the top 12.5.
constexpr Ring wholeRing{{11, 11}, 9.3, 3.0, 4.0, 2.8};
constexpr Ring ringAboveCaption{{11, 6.2}, 5.2, 1.9, 2.1, 1.7};

constexpr qreal baseline = 21.6;
// The widest a caption's ink may be: with the rim around it, 2 pixels stay
// clear at either side, so the figures of neighbouring squares never meet.
constexpr qreal textWidth = 15;
constexpr qreal textBadgeHeight = 6.6;
constexpr qreal textBadgeBaseline = 7.4;
constexpr qreal textValueHeight = 11.4;
// Where the lowest ink may go: just above the square's edge, and for the
// text style's badge just above the number.
constexpr qreal squareBottom = StatusSquareIcon::designSide - 0.4;
constexpr qreal textBadgeBottom = baseline - textValueHeight - 0.6;

// Text is drawn from a large font, scaled so its digits (or capitals) are
// exactly the wanted height, and its ink squeezed sideways when wider than
// the caption's width.
struct Caption {
    QFont font;
    qreal glyphHeight; // of the digits at the font's size
};

Caption caption()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(64);
    font.setWeight(QFont::Bold);
    // Measuring glyph outlines is the slow part of a redraw; the font rarely changes.
    static QString measuredKey;
    static qreal measuredHeight = 0;
    if (font.key() != measuredKey) {
        measuredKey = font.key();
        measuredHeight = QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789")).height();
    }
    return {font, measuredHeight};
}

// How far a text's glyphs reach above and below the baseline at the
// caption font's size; digits and Latin capitals stand on it, but letters of
// other scripts (Arabic among them) reach below it.
QRectF inkBounds(const Caption &c, const QString &text)
{
    static QHash<QString, QRectF> measured;
    static QString measuredFont;
    if (c.font.key() != measuredFont) {
        measuredFont = c.font.key();
        measured.clear();
    }
    auto it = measured.constFind(text);
    if (it == measured.constEnd())
        it = measured.insert(text, QFontMetricsF(c.font).tightBoundingRect(text));
    return *it;
}

// The caption's band runs from the digits' top to `bandBottom`: a glyph
// reaching lower is shrunk and raised to fit it.
void drawCaption(QPainter &painter, const QString &text, qreal height, qreal baseY, qreal bandBottom,
                 const QColor &colour)
{
    const Caption c = caption();
    qreal scale = height / c.glyphHeight;
    const qreal bandTop = baseY - height;
    const QRectF ink = inkBounds(c, text);
    // Digits and capitals only touch the baseline; a letter that really
    // reaches below it is fitted whole into the band.
    if (ink.bottom() * scale > 0.5) {
        scale = std::min(scale, (bandBottom - bandTop) / ink.height());
        baseY = std::min(baseY, bandBottom - ink.bottom() * scale);
    }
    const qreal squeeze = ink.width() > 0 ? std::min(1.0, textWidth / (ink.width() * scale)) : 1.0;
    painter.save();
    painter.translate(StatusSquareIcon::designSide / 2.0 - (ink.left() + ink.width() / 2) * scale * squeeze, baseY);
    painter.scale(scale * squeeze, scale);
    painter.setFont(c.font);
    painter.setPen(colour);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

void drawUsages(QPainter &painter, const Ring &ring, const StatusIconRenderer::Segment &segment,
                const SystemColors &system)
{
    drawUsage(painter, ring.centre, ring.outerRadius, ring.outerWidth, segment.session, system);
    drawUsage(painter, ring.centre, ring.innerRadius, ring.innerWidth, segment.weekly, system);
}

QImage blank(int side, qreal devicePixelRatio)
{
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

void scaleToSide(QPainter &painter, int side)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(qreal(side) / StatusSquareIcon::designSide, qreal(side) / StatusSquareIcon::designSide);
}

// The square with the ring's two tracks. Translucent strokes are slow to
// rasterize and the tracks change only with the size and the label colour,
// so each icon starts from a copy of the last one drawn.
QImage withTracks(const Ring &ring, int side, qreal devicePixelRatio, const QColor &label, qreal trackAlpha)
{
    struct Drawn {
        const Ring *ring = nullptr;
        int side = 0;
        qreal devicePixelRatio = 0;
        QRgb label = 0;
        qreal trackAlpha = 0;
        QImage image;
    };
    static Drawn last[2];
    Drawn &drawn = last[&ring == &wholeRing ? 0 : 1];
    if (drawn.ring != &ring || drawn.side != side || drawn.devicePixelRatio != devicePixelRatio
        || drawn.label != label.rgba() || drawn.trackAlpha != trackAlpha) {
        QImage image = blank(side, devicePixelRatio);
        QPainter painter(&image);
        scaleToSide(painter, side);
        painter.setPen(withAlpha(label, trackAlpha));
        drawTrack(painter, ring.centre, ring.outerRadius, ring.outerWidth);
        drawTrack(painter, ring.centre, ring.innerRadius, ring.innerWidth);
        painter.end();
        drawn = {&ring, side, devicePixelRatio, label.rgba(), trackAlpha, image};
    }
    return drawn.image;
}

QString badgeText(const StatusIconRenderer::Segment &segment)
{
    return segment.badge.isEmpty() ? QStringLiteral("?") : segment.badge;
}

}

namespace StatusSquareIcon {

Halo haloFor(const QColor &label)
{
    // By relative luminance, not HSL lightness: a saturated orange or yellow
    // is light ink that only a dark rim sets apart. At 0.18 black and white
    // stand out from the ink equally.
    const auto channel = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal luminance =
        0.2126 * channel(label.redF()) + 0.7152 * channel(label.greenF()) + 0.0722 * channel(label.blueF());
    return luminance > 0.18 ? Halo::dark : Halo::light;
}

// The silhouette, shifted round a small circle, under the ink.
QImage outlined(const QImage &ink, Halo halo)
{
    constexpr qreal rim = 1.0; // in device-independent pixels of a 22-pixel square
    const qreal ratio = ink.devicePixelRatio();
    QImage silhouette = ink.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&silhouette);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(silhouette.rect(), halo == Halo::light ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 200));
    }
    QImage result(silhouette.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const qreal radius = rim * ink.width() / ratio / StatusSquareIcon::designSide;
    for (int step = 0; step < 12; ++step) {
        const qreal angle = step * std::numbers::pi / 6;
        painter.drawImage(QPointF(radius * std::cos(angle), radius * std::sin(angle)), silhouette);
    }
    painter.drawImage(QPointF(0, 0), ink);
    return result;
}

QString numberText(const StatusIconRenderer::Segment &segment)
{
    QString text = valueText(segment.shown);
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    return text;
}

QImage image(const StatusIconRenderer::Segment &segment, MenuStyle style, const QColor &label, int side,
             qreal devicePixelRatio, Halo halo)
{
    const Ring *ring = nullptr;
    if (style == MenuStyle::compact)
        ring = &wholeRing;
    else if (style != MenuStyle::text)
        ring = &ringAboveCaption;
    // Over a rim the tracks need more of the ink to show on either panel.
    const qreal trackAlpha = halo == Halo::none ? 0.2 : 0.45;
    QImage image = ring ? withTracks(*ring, side, devicePixelRatio, label, trackAlpha) : blank(side, devicePixelRatio);

    QPainter painter(&image);
    scaleToSide(painter, side);
    const SystemColors system = SystemColors::forLabel(label);
    const QColor badgeColour = withAlpha(label, 0.72);
    if (ring)
        drawUsages(painter, *ring, segment, system);
    switch (style) {
    case MenuStyle::compact:
        break;
    case MenuStyle::ringsAndPercent:
        drawCaption(painter, numberText(segment), digitHeight, baseline, squareBottom, valueColor(segment, label, system));
        break;
    case MenuStyle::rings:
        drawCaption(painter, badgeText(segment), digitHeight, baseline, squareBottom, badgeColour);
        break;
    case MenuStyle::text:
        drawCaption(painter, badgeText(segment), textBadgeHeight, textBadgeBaseline, textBadgeBottom, badgeColour);
        drawCaption(painter, numberText(segment), textValueHeight, baseline, squareBottom, valueColor(segment, label, system));
        break;
    }
    painter.end();
    if (halo != Halo::none)
        image = outlined(image, halo);
    image.setText(QStringLiteral("Description"), QStringLiteral("Claude usage"));
    return image;
}

}
