#include "colours.h"

#include "text.h"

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
    static const QColor colour(235, 235, 245, 77);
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
