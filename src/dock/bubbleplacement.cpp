#include "bubbleplacement.h"

#include <algorithm>

namespace BubblePlacement {

qreal maxHeight(qreal panelHeight)
{
    return std::max<qreal>(0, panelHeight - topMargin - bottomMargin);
}

Placement place(const Input &input)
{
    Placement placement;
    placement.height = std::min(input.pageHeight, maxHeight(input.panelHeight));
    const bool fromBottom = input.edge == DockPlacement::Edge::bottom;
    const qreal endMargin = fromBottom ? topMargin : bottomMargin;
    const qreal lowestTop = std::max(topMargin, input.panelHeight - endMargin - placement.height);
    if (fromBottom) {
        // The mirror of the top edge: the bubble ends 10 above the panel's
        // bottom, or beside its item with the arrow 28 above its bottom.
        qreal bottom = input.panelHeight - topMargin;
        if (input.followsItem && input.centre)
            bottom = std::min(bottom, *input.centre + arrowOffset);
        placement.top = std::clamp(bottom - placement.height, topMargin, lowestTop);
    } else if (input.followsItem && input.centre) {
        // Hangs beside its item, but moves up where it would leave the panel.
        placement.top = std::clamp(*input.centre - arrowOffset, topMargin, lowestTop);
    } else {
        placement.top = topMargin;
    }
    if (input.centre)
        placement.arrowY = *input.centre - placement.top;
    else if (fromBottom)
        placement.arrowY = std::max(arrowOffset, placement.height - arrowOffset);
    else
        placement.arrowY = arrowOffset;
    return placement;
}

}
