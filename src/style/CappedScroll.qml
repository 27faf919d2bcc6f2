import QtQuick

// As tall as its content, but never taller than maxHeight; taller content
// scrolls and shows its scroll indicator.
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
