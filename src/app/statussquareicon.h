#pragma once

#include "menuchoices.h"
#include "statusiconrenderer.h"

#include <QColor>
#include <QImage>

// One account's tray icon for hosts that give every icon a square slot. The
// wide status image squeezed into such a slot cannot be read, so each shown
// account gets its own square: the double ring over the percentage
// (ringsAndPercent) or the badge (rings), the ring alone filling the square
// (compact), or the badge over a large percentage (text). Pure: plain values
// in, a new image out.
namespace StatusSquareIcon {

// The side, in device-independent pixels, the layout is designed for; other
// sizes scale it.
constexpr int designSide = 22;

// The smallest height of the percentage's digits at the design side.
constexpr qreal digitHeight = 9.2;

// The rim around everything drawn, so the icon reads whatever the panel's
// colour: dark around light ink, light around dark ink; none for a plain image.
enum class Halo { none, dark, light };

// The rim that stands out from the ink.
Halo haloFor(const QColor &label);

// The ink for a panel of unknown colour.
inline const QColor haloLabel = QColor(255, 255, 255);

// The image with the rim around everything drawn on it.
QImage outlined(const QImage &ink, Halo halo);

// A square of `side` device-independent pixels at the device pixel ratio.
QImage image(const StatusIconRenderer::Segment &segment, MenuStyle style, const QColor &label, int side,
             qreal devicePixelRatio, Halo halo = Halo::none);

// The percentage as the square shows it: without the percent sign, for which
// a square has no room; an en dash without a value.
QString numberText(const StatusIconRenderer::Segment &segment);

}
