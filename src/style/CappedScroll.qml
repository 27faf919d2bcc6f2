import QtQuick

// As tall as its content, but never taller than maxHeight; taller content
// scrolls and shows its scroll indicator, and follows the keyboard's focus.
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

    // Scrolls the least that shows the item whole, with a little room around it.
    function reveal(item) {
        let inside = item
        while (inside && inside !== holder)
            inside = inside.parent
        if (!inside)
            return
        const area = item.mapToItem(holder, 0, 0, item.width, item.height)
        let wanted = contentY
        if (area.y - 8 < wanted)
            wanted = area.y - 8
        else if (area.y + area.height + 8 > wanted + height)
            wanted = area.y + area.height + 8 - height
        contentY = Math.max(0, Math.min(wanted, contentHeight - height))
    }

    Connections {
        target: scroll.Window.window
        function onActiveFocusItemChanged() {
            scroll.reveal(scroll.Window.activeFocusItem)
        }
    }

    Item {
        id: holder
        width: scroll.width
        height: scroll.measuredHeight
    }

    Rectangle {
        objectName: "scrollIndicator"
        parent: scroll
        visible: scroll.overflows
        x: scroll.width - width - 3
        y: scroll.visibleArea.yPosition * scroll.height
        width: 5
        height: scroll.visibleArea.heightRatio * scroll.height
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.3)
    }
}
