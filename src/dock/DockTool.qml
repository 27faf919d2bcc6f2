import QtQuick
import Quotaring

// A labelled tool of the strip: a symbol in a soft circle, its title below.
// To screen readers a page tab named by its title (or a longer spoken name),
// selected while its page shows.
StripTab {
    id: tool

    property string symbol
    property string title
    property string spokenName: title
    property string target
    readonly property bool hovering: hovered
    readonly property real centerOffset: circle.y + circle.height / 2

    signal tapped()

    text: spokenName
    Accessible.description: selected ? "Selected." : ""
    onClicked: tapped()

    width: 66
    height: 5 + circle.height + 4 + caption.implicitHeight + 5

    Rectangle {
        id: circle
        x: (parent.width - width) / 2
        y: 5
        width: 34
        height: 34
        radius: 17
        color: Qt.rgba(1, 1, 1, tool.selected ? 0.18 : tool.hovering ? 0.13 : 0.08)

        Behavior on color {
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }

        SymbolIcon {
            anchors.centerIn: parent
            name: tool.symbol
            size: 12
            color: Qt.rgba(1, 1, 1, tool.selected || tool.hovering ? 1 : 0.75)
        }
    }

    Text {
        id: caption
        anchors.top: circle.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        text: tool.title
        color: Qt.rgba(1, 1, 1, tool.selected ? 0.9 : 0.55)
        font.pixelSize: 9
        font.weight: Font.Medium
    }

    // Inside the strip, whose edges the window ends at.
    FocusFrame {
        control: tool
        anchors.margins: 2
        radius: 10
    }
}
