import QtQuick
import Quotaring

// A help text shown after the pointer rests on the item it is attached to.
HoverHandler {
    id: tag

    property string text

    onHoveredChanged: {
        if (hovered) {
            delay.restart()
        } else {
            delay.stop()
            DockToolTip.hide()
        }
    }

    property Timer delay: Timer {
        interval: 700
        onTriggered: DockToolTip.show(tag.parent, tag.text)
    }
}
