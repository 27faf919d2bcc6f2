import QtQuick
import Quotaring

// The dock's content: the strip hangs from the top or the bottom right corner,
// the bubble beside it points at the highlighted strip item.
Item {
    id: root

    required property DockNavigation view
    required property DockRingModel rings
    // The stores every page reaches.
    required property QtObject accountStore
    required property QtObject projectStore
    required property QtObject dayStart
    // Set while a strip tap is handled, so the bubble follows with the spring.
    property bool springing: false

    // The outlines the panel's shape follows, reported as they change.
    readonly property rect stripArea: Qt.rect(strip.x, strip.y, strip.width, strip.height)
    readonly property rect bubbleArea: Qt.rect(bubble.x, bubble.y, bubble.width, bubble.height)
    readonly property real bubbleArrowY: bubble.arrowY

    function reportAreas() {
        view.setAreas(stripArea, bubbleArea, bubbleArrowY)
    }
    onStripAreaChanged: reportAreas()
    onBubbleAreaChanged: reportAreas()
    onBubbleArrowYChanged: reportAreas()

    // The heights the bubble's place and its cap follow.
    function reportHeights() {
        view.setHeights(height, bubble.height)
    }
    onHeightChanged: reportHeights()
    Component.onCompleted: {
        reportAreas()
        reportHeights()
    }

    DockStrip {
        id: strip
        objectName: "dockStrip"
        // From the edge nearest the tray.
        anchors.top: root.view.fromBottom ? undefined : parent.top
        anchors.bottom: root.view.fromBottom ? parent.bottom : undefined
        anchors.right: parent.right
        view: root.view
        rings: root.rings
        maxHeight: root.height
        onTapped: target => {
            // Chosen again by keys, the page shown is entered as a new one would be.
            if (target === root.view.highlighted && Window.activeFocusItem && Window.activeFocusItem.visualFocus)
                bubble.enterPage()
            root.springing = true
            root.view.select(target)
            root.springing = false
        }
    }

    // A new warning appears to screen readers as a notification, which they
    // read out wherever the focus is.
    Item {
        id: announcer
        objectName: "announcer"
        Accessible.role: Accessible.Notification
        Accessible.name: root.rings.announcement
        visible: false

        Connections {
            target: root.rings
            function onAnnounced() {
                announcer.visible = false
                announcer.visible = true
            }
        }
    }

    DockBubble {
        id: bubble
        anchors.right: strip.left
        anchors.rightMargin: 6
        view: root.view
        accountStore: root.accountStore
        shadowVisible: root.view.compositing
        projectStore: root.projectStore
        dayStart: root.dayStart
        springing: root.springing
        // The panel fades in or out.
        fading: root.opacity < 1
        stripFocused: strip.activeFocus
        maxHeight: root.view.pageMaxHeight
        onHeightChanged: root.reportHeights()
    }
}
