#pragma once

#include "dockplacement.h"

#include <QtGlobal>

#include <optional>

// Where the bubble sits in the dock panel, which is as tall as the usable
// area of its monitor: beside its strip item, moved towards the panel's
// middle as far as it must to stay inside, and never taller than the room
// (a taller page scrolls inside it). Plain numbers, no window system.
namespace BubblePlacement {

// The bubble's least distance from the panel's top (and from its bottom when
// the strip hangs from the bottom), and from its bottom when the strip hangs
// from the top (room for the shadow below it).
inline constexpr qreal topMargin = 10;
inline constexpr qreal bottomMargin = 24;
// Where the arrow sits below (or, from the bottom, above) the bubble's edge
// when the bubble follows its strip item.
inline constexpr qreal arrowOffset = 28;

struct Input {
    DockPlacement::Edge edge = DockPlacement::Edge::top;
    // Whether the bubble hangs beside its item (the main page) or from the edge.
    bool followsItem = false;
    // The highlighted strip item's centre, once the strip has reported it.
    std::optional<qreal> centre;
    qreal panelHeight = 0;
    // The page's own height, before any cap.
    qreal pageHeight = 0;
};

struct Placement {
    qreal top = 0;
    qreal height = 0;
    // The arrow's y inside the bubble, before the shape keeps it off the corners.
    qreal arrowY = 0;
};

// The most a page may take before it scrolls.
qreal maxHeight(qreal panelHeight);

Placement place(const Input &input);

}
