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

    // Scrolls the least that shows the item, a part of the content, whole.
    function reveal(item) {
        follower.reveal(item)
    }

    FocusReveal {
        id: follower
        view: scroll
        content: holder
    }

    Item {
        id: holder
        width: scroll.width
        height: scroll.measuredHeight
    }

    ScrollIndicator {
        view: scroll
        visible: scroll.overflows
    }
}
