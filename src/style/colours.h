#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

// The shared colours of every in-app view. Each is made once, on first use.

// A colour from sRGB components 0…1, fully opaque.
QColor srgb(double red, double green, double blue);

// The colour with its opacity multiplied by `opacity`.
QColor faded(QColor colour, double opacity);

// A hash of the text's Unicode scalars that is the same on every run and
// machine: their sum, reduced modulo 9973 at every step (0…9972).
int stableHash(const QString &text);

// Seven distinct account colours: indigo, orange, teal, pink, blue, green, purple.
const QList<QColor> &accountPalette();
// The account's own colour, chosen by the hash of its canonical id text.
QColor accountColor(const QUuid &id);

// The two stops of the brand gradient, top-leading to bottom-trailing.
struct BrandGradient {
    QColor start;
    QColor end;
};
const BrandGradient &brandGradient();

const QColor &statusGreen();
const QColor &statusOrange();
const QColor &statusRed();

// The dock's dark appearance: its text colours in three levels and its accent.
const QColor &primaryLabel();
const QColor &secondaryLabel();
const QColor &tertiaryLabel();
const QColor &accentColor();
// The platform's standard orange, in its dark variant.
const QColor &orangeColor();

// The dock bubble's own fill, under every page.
const QColor &bubbleFill();
// The lightest surface text sits on inside the bubble: a hovered card.
QColor lightestSurface();

// The border of a text field: at least 3 : 1 against the lightest surface
// around it, as a control's edge must be to be seen.
QColor fieldBorder();
constexpr double controlEdgeContrast = 3.0;

// Contrast of readable text: WCAG's relative luminance and contrast ratio; a
// translucent colour counts as drawn over the other one.
QColor composited(const QColor &top, const QColor &bottom);
double contrastRatio(const QColor &text, const QColor &background);
// Text a user must read reaches this ratio against its background.
constexpr double readableContrast = 4.5;
// A fill that carries white text, darkened (same hue) until the text is readable.
QColor fillUnderWhite(const QColor &fill);
// A coloured text, lightened towards white until it is readable on `background`
// (drawn over the lightest surface).
QColor readableOn(const QColor &text, const QColor &background);

// Usage below 60 % is green, below 85 % orange, else red; the unrounded value decides.
const QColor &usageColor(double percent);
