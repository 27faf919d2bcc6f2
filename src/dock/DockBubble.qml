import QtQuick
import Quotaring

// The rounded bubble left of the strip, with its arrow, its painted shadow and
// the current page.
Item {
    id: bubble

    required property DockNavigation view
    required property QtObject accountStore
    required property QtObject projectStore
    required property QtObject dayStart
    property bool springing: false
    property bool fading: false
    property bool stripFocused: false

    // The keyboard goes into the page shown, to its first control.
    function enterPage() {
        host.focusPage(host.current, Qt.TabFocusReason)
    }
    property bool shadowVisible: true
    property real maxHeight: 0
    readonly property int extent: shadow.extent
    readonly property real shadowOffset: 6
    property real arrowY: view.arrowY
    readonly property real arrowRoom: 9
    readonly property bool moving: fading || widthSpring.running || ySpring.running || arrowSpring.running

    width: view.bubbleWidth
    height: host.height + (saveLine.visible ? saveLine.height : 0)
    y: view.bubbleTopInset

    Behavior on width {
        enabled: bubble.springing
        SpringAnimation {
            id: widthSpring
            spring: bubble.view.springStiffness
            damping: bubble.view.springDamping
            epsilon: 0.25
        }
    }
    Behavior on y {
        enabled: bubble.springing
        SpringAnimation {
            id: ySpring
            spring: bubble.view.springStiffness
            damping: bubble.view.springDamping
            epsilon: 0.25
        }
    }
    Behavior on arrowY {
        enabled: bubble.springing
        SpringAnimation {
            id: arrowSpring
            spring: bubble.view.springStiffness
            damping: bubble.view.springDamping
            epsilon: 0.25
        }
    }

    BubbleShadow {
        id: shadow
        objectName: "bubbleShadow"
        visible: bubble.shadowVisible
        x: -extent
        y: -extent + bubble.shadowOffset
        width: bubble.width + 2 * extent
        height: bubble.height + 2 * extent
        arrowY: bubble.arrowY
        radius: 16
        blurRadius: 14
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    BubbleShape {
        anchors.fill: parent
        arrowY: bubble.arrowY
        radius: 16
        fillColor: Theme.bubble
    }

    Item {
        width: parent.width - bubble.arrowRoom
        height: parent.height
        clip: true

        DockPageHost {
            id: host
            objectName: "pageHost"
            width: parent.width
            arrowRoom: bubble.arrowRoom
            view: bubble.view
            accountStore: bubble.accountStore
            projectStore: bubble.projectStore
            dayStart: bubble.dayStart
            maxHeight: bubble.maxHeight - (saveLine.visible ? saveLine.height : 0)
            stripFocused: bubble.stripFocused
            bubbleMoving: bubble.moving
        }

        SaveStatusModel {
            id: saveStatus
        }

        // A file that could not be saved or read, under every page until it is.
        Text {
            id: saveLine
            objectName: "saveProblem"
            visible: text !== ""
            x: 14
            y: host.height
            width: parent.width - 28
            bottomPadding: 12
            text: saveStatus.text
            color: Theme.statusRed
            wrapMode: Text.Wrap
            font.pointSize: Theme.fontPoints(10.5)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    BubbleShape {
        anchors.fill: parent
        arrowY: bubble.arrowY
        radius: 16
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 0.5
    }
}
