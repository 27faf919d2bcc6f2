#include "colours.h"

#include "text.h"

#include <algorithm>
#include <cmath>

QColor srgb(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

int stableHash(const QString &text)
{
    constexpr int modulus = 9973;
    int h = 0;
    for (const char32_t scalar : text.toUcs4())
        h = int((h + scalar) % modulus);
    return h;
}

const QList<QColor> &accountPalette()
{
    // The dark-appearance variants of the platform's named colours: the dock is dark.
    static const QList<QColor> palette{
        QColor(94, 92, 230),  // indigo
        QColor(255, 159, 10), // orange
        QColor(64, 200, 224), // teal
        QColor(255, 55, 95),  // pink
        QColor(10, 132, 255), // blue
        QColor(48, 209, 88),  // green
        QColor(191, 90, 242), // purple
    };
    return palette;
}

QColor accountColor(const QUuid &id)
{
    const QList<QColor> &palette = accountPalette();
    return palette.at(stableHash(uuidText(id)) % palette.size());
}

const BrandGradient &brandGradient()
{
    static const BrandGradient gradient{srgb(0.96, 0.52, 0.36), srgb(0.62, 0.34, 0.95)};
    return gradient;
}

const QColor &statusGreen()
{
    static const QColor colour = srgb(0.25, 0.80, 0.50);
    return colour;
}

const QColor &statusOrange()
{
    static const QColor colour = srgb(1.00, 0.62, 0.20);
    return colour;
}

const QColor &statusRed()
{
    static const QColor colour = srgb(0.98, 0.33, 0.33);
    return colour;
}

const QColor &primaryLabel()
{
    static const QColor colour(255, 255, 255);
    return colour;
}

const QColor &secondaryLabel()
{
    static const QColor colour(235, 235, 245, 153);
    return colour;
}

const QColor &tertiaryLabel()
{
    // Light enough to read on a card (at least 4.5 : 1); the hierarchy below
    // secondary is carried by a smaller size where this is used.
    static const QColor colour(235, 235, 245, 140);
    return colour;
}

const QColor &accentColor()
{
    static const QColor colour(10, 132, 255);
    return colour;
}

const QColor &orangeColor()
{
    static const QColor colour(255, 159, 10);
    return colour;
}

const QColor &usageColor(double percent)
{
    if (percent < 60)
        return statusGreen();
    if (percent < 85)
        return statusOrange();
    return statusRed();
}

const QColor &bubbleFill()
{
    static const QColor colour = srgb(0.06, 0.06, 0.06);
    return colour;
}

QColor lightestSurface()
{
    return composited(faded(primaryLabel(), 0.06), bubbleFill());
}

QColor fieldBorder()
{
    return faded(primaryLabel(), 0.36);
}

QColor composited(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    const auto mix = [a](double over, double under) { return over * a + under * (1 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())), bottom.alphaF());
}

namespace {

double linear(double component)
{
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

double encoded(double component)
{
    return component <= 0.0031308 ? component * 12.92 : 1.055 * std::pow(component, 1 / 2.4) - 0.055;
}

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

}

double contrastRatio(const QColor &text, const QColor &background)
{
    const double a = luminance(composited(text, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor fillUnderWhite(const QColor &fill)
{
    // The luminance at which white reaches the ratio, with a little room for rounding.
    const double most = 1.05 / readableContrast - 0.05 - 0.005;
    const double scale = std::min(1.0, most / std::max(luminance(fill), 1e-6));
    if (scale >= 1)
        return fill;
    // Scaling the linear light keeps the hue.
    const auto darker = [scale](double component) { return float(encoded(linear(component) * scale)); };
    return QColor::fromRgbF(darker(fill.redF()), darker(fill.greenF()), darker(fill.blueF()), fill.alphaF());
}

QColor readableOn(const QColor &text, const QColor &background)
{
    const QColor under = composited(background, lightestSurface());
    QColor shown = text;
    for (double white = 0.05; contrastRatio(shown, under) < readableContrast + 0.05 && white <= 1; white += 0.05)
        shown = composited(faded(QColor(Qt::white), white), text);
    return shown;
}
