#pragma once

#include "statusiconrenderer.h"

#include <QColor>
#include <QPointF>

#include <optional>

class QPainter;

// The pieces the wide status image and the square tray icons draw alike: the
// system colours, the usage arcs and the colour of the percentage text.
namespace StatusDrawing {

// The system's green, orange and red, in their light- or dark-panel variants.
struct SystemColors {
    QColor green, orange, red;

    static SystemColors forLabel(const QColor &label);
};

QColor withAlpha(QColor colour, qreal alpha);
QColor ringColor(double value, const SystemColors &system);

// A whole ring in the painter's pen colour.
void drawTrack(QPainter &painter, QPointF centre, qreal radius, qreal lineWidth);

// The used part of a ring: an arc clockwise from the top, at least 8 degrees
// long, or a dot at the top for 0; nothing without a value.
void drawUsage(QPainter &painter, QPointF centre, qreal radius, qreal lineWidth, std::optional<double> value,
               const SystemColors &system);

// The percentage text's colour: dimmed for a dash or stale data, the label
// colour below the first threshold, orange or red above it.
QColor valueColor(const StatusIconRenderer::Segment &segment, const QColor &label, const SystemColors &system);

// "42%" for a value, an en dash without one.
QString valueText(std::optional<double> shown);

}
