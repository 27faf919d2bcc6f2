#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>

// A soft drop shadow drawn without shader effects (the scene graph renders in
// software): the shape's coverage, blurred, then tinted.
namespace PaintedShadow {
// How far past the shape the blur reaches.
int extent(qreal blurRadius);
// How many pixels away a pixel of the shape still changes the shadow.
int reach(qreal blurRadius);
// An image of `size` holding the shadow of `path` (in image coordinates).
QImage render(const QPainterPath &path, const QSize &size, qreal blurRadius, const QColor &color);
}
