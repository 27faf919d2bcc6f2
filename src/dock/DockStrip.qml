import QtQuick
import Quotaring

// The narrow strip at the screen's edge: a ring per account (Add while there
// are none), a divider, then Projects and Settings. It reports where each item's
// centre is, so the bubble's arrow can point at it. A focus scope, so the
// dock knows while the keyboard is on the strip.
FocusScope {
    id: strip

    required property DockNavigation view
    required property DockRingModel rings
    signal tapped(string target)

    width: 66
    height: column.height + 26 + 24

    function reportCenters() {
        const centers = {}
        for (let i = 0; i < column.children.length; ++i) {
            const item = column.children[i]
            if (item.visible && item.target !== undefined && item.centerOffset !== undefined)
                centers[item.target] = y + column.y + item.y + item.centerOffset
        }
        view.setCenters(centers)
    }

    onYChanged: reportCenters()

    DockShape {
        anchors.fill: parent
        radius: 22
        fillColor: "black"
        strokeColor: Qt.rgba(1, 1, 1, 0.07)
        strokeWidth: 0.5
    }

    Column {
        id: column
        y: 26
        width: parent.width

        onPositioningComplete: strip.reportCenters()

        Repeater {
            model: strip.rings
            delegate: DockRing {
                selected: strip.view.highlighted === target
                onTapped: strip.tapped(target)
            }
        }

        DockTool {
            visible: strip.rings.count === 0
            symbol: "plus"
            title: "Add"
            target: "add"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
        }

        Item {
            width: parent.width
            height: 17

            Rectangle {
                anchors.centerIn: parent
                width: 24
                height: 1
                radius: 0.5
                color: Qt.rgba(1, 1, 1, 0.12)
            }
        }

        DockTool {
            symbol: "folder.fill"
            title: "Projects"
            target: "projects"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
        }

        DockTool {
            symbol: "gearshape.fill"
            title: "Settings"
            target: "settings"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
        }
    }
}
