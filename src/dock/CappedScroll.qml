import QtQuick
import QtQuick.Controls

// As tall as its content, but never taller than maxHeight; taller content
// scrolls and shows its scroll bar.
Flickable {
    id: scroll

    property real maxHeight: 0
    readonly property real measuredHeight: holder.childrenRect.height
    readonly property bool overflows: measuredHeight > maxHeight
    default property alias content: holder.data

    height: Math.min(maxHeight, Math.max(1, measuredHeight))
    contentWidth: width
    contentHeight: measuredHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: ScrollBar {
        objectName: "scrollBar"
        policy: scroll.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    Item {
        id: holder
        width: scroll.width
        height: scroll.measuredHeight
    }
}
