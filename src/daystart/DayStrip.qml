import QtQuick
import Quotaring

// The strip under an account card: where the user is and what time it is
// there, and the next morning hello. Side by side when both fit, else stacked.
Item {
    id: strip

    property QtObject day
    property alias redrawInterval: stripModel.redrawInterval
    readonly property bool inRow: stripModel.fitsInRow(location.visible ? location.implicitWidth : 0,
                                                  hello.visible ? hello.implicitWidth : 0,
                                                  location.visible && hello.visible ? 10 : 0, width)

    visible: stripModel.shown
    implicitHeight: !stripModel.shown ? 0
                  : inRow ? Math.max(location.visible ? location.implicitHeight : 0,
                                     hello.visible ? hello.implicitHeight : 0)
                  : (location.visible ? location.implicitHeight : 0) + (location.visible && hello.visible ? 4 : 0)
                    + (hello.visible ? hello.implicitHeight : 0)

    DayStripModel {
        id: stripModel
        day: strip.day
        inView: strip.Window.window !== null && strip.Window.window.visible
    }

    TightLabel {
        id: location
        objectName: "stripLocation"
        visible: stripModel.showsLocation
        y: strip.inRow ? (strip.height - height) / 2 : 0
        symbol: "location.fill"
        title: stripModel.locationTitle
    }
    // Its help also for the keyboard and screen readers: Tab stops here, and
    // the help is part of the name, as Orca leaves out a label's description.
    ReadingStop {
        id: hello
        objectName: "stripHello"
        visible: stripModel.showsHello
        x: strip.inRow ? strip.width - width : 0
        y: strip.inRow ? (strip.height - height) / 2
                       : (location.visible ? location.implicitHeight + 4 : 0)
        focusRadius: 4
        Accessible.name: stripModel.helloText + ". " + stripModel.helloTooltip

        contentItem: TightLabel {
            symbol: "sunrise.fill"
            symbolColor: Theme.statusOrange
            title: stripModel.helloText
        }

        HoverHandler {
            id: helloHover
        }
        Timer {
            id: tipDelay
            interval: 700
            running: helloHover.hovered
        }
    }
    Rectangle {
        objectName: "helloTooltip"
        visible: (helloHover.hovered && !tipDelay.running) || hello.visualFocus
        z: 1
        x: Math.max(0, hello.x + hello.width - width)
        y: hello.y - height - 4
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 6
        radius: 5
        color: Qt.rgba(0.16, 0.16, 0.16, 1)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.15)

        Text {
            id: tip
            anchors.centerIn: parent
            text: stripModel.helloTooltip
            color: Theme.primary
            font.pointSize: Theme.fontPoints(10.5)
        }
    }
}
