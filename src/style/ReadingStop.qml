import QtQuick
import Quotaring

// A part of a page that Tab stops at though it does nothing, so that the
// keyboard reads it in its place: screen readers hear its name and
// description, and a frame shows where the focus is. A click takes no focus.
// An item, not a control: Qt 6.4 keeps a control's own role over the one set
// here.
Item {
    id: stop

    // What it shows, as large as the stop.
    property Item contentItem
    property alias focusRadius: frame.radius
    // Only Tab and the page's own keys bring the focus here.
    readonly property bool visualFocus: activeFocus

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText

    onContentItemChanged: {
        if (!contentItem)
            return
        contentItem.parent = stop
        contentItem.width = Qt.binding(() => stop.width)
        contentItem.height = Qt.binding(() => stop.height)
    }

    FocusFrame {
        id: frame
        control: stop
        radius: 6
    }
}
