#pragma once

#include "menuchoices.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QPainter;

// Draws the status item's image: per account a double usage ring (session
// outside, weekly inside), the badge and a percentage, in one of the menu
// styles. Pure: plain values in, a new image out.
namespace StatusIconRenderer {

// What one account shows.
struct Segment {
    QString badge;                 // as stored; may be empty
    std::optional<double> session; // percent of the 5-hour window
    std::optional<double> weekly;  // percent of the weekly window
    std::optional<double> shown;   // the percentage the text shows
    bool stale = false;

    bool operator==(const Segment &) const = default;
};

// One measured segment.
struct Layout {
    Segment segment;
    QString badge;                // "?" for an empty badge
    std::optional<QString> value; // only in the styles that show a percentage
    int badgeWidth = 0;           // rounded up; 0 in the compact style
    int valueWidth = 0;           // rounded up; 0 without a value
    int width = 0;
};

// The colours of the panel the image sits on follow its text colour: the
// track, badge and text are drawn in it, and a light text colour (a dark
// panel) picks the dark variants of green, orange and red.
struct Panel {
    QColor label;
    qreal devicePixelRatio = 1;
};

constexpr int imageHeight = 22;

QFont badgeFont();
QFont valueFont();

QList<Layout> layouts(const QList<Segment> &segments, MenuStyle style, const QFont &badgeFont,
                      const QFont &valueFont);

// The image at the panel's device pixel ratio. No segments: the gauge symbol
// in the label colour, 18 × 18.
QImage image(const QList<Segment> &segments, MenuStyle style, const Panel &panel);

void drawSegments(QPainter &painter, const QList<Layout> &layouts, MenuStyle style, const QFont &badgeFont,
                  const QFont &valueFont, qreal ringBox, qreal centreLine, qreal gap, const QColor &label);

}
