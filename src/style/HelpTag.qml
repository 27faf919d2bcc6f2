import QtQuick
import Quotaring

// A help text shown after the pointer rests on the item it is attached to,
// and at once while the keyboard's focus is on it.
HoverHandler {
    id: tag

    property string text
    readonly property bool keyboardFocus: tag.parent ? tag.parent.visualFocus === true : false

    onHoveredChanged: {
        if (hovered) {
            delay.restart()
        } else {
            delay.stop()
            if (!keyboardFocus)
                DockToolTip.hide()
        }
    }
    onKeyboardFocusChanged: {
        if (keyboardFocus)
            DockToolTip.show(tag.parent, tag.text)
        else if (!hovered)
            DockToolTip.hide()
    }

    property Timer delay: Timer {
        interval: 700
        onTriggered: DockToolTip.show(tag.parent, tag.text)
    }
}
