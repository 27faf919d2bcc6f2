import QtQuick
import QtQuick.Shapes
import Quotaring

// An account's ring in the strip: its usage arc around the badge, a dot when
// the account needs attention, and the percentage below. To screen readers a
// page tab named by the account, described by both windows and what needs
// attention, selected while its card shows.
StripTab {
    id: ring

    required property string target
    required property string tooltip
    required property string badgeText
    required property int badgeFontSize
    required property color ringColor
    required property real progress
    required property string percentText
    required property bool percentDimmed
    required property bool needsAttention
    required property string accessibleDescription
    readonly property bool hovering: hovered
    readonly property real centerOffset: dial.y + dial.height / 2
    property real shownProgress: progress

    signal tapped()

    text: tooltip
    Accessible.description: selected ? accessibleDescription + " Selected." : accessibleDescription
    onClicked: tapped()

    width: 66
    height: 6 + dial.height + 4 + percent.implicitHeight + 6

    Behavior on shownProgress {
        NumberAnimation { duration: 600; easing.type: Easing.OutQuad }
    }

    Item {
        id: dial
        x: (parent.width - width) / 2
        y: 6
        width: 44
        height: 44

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: ring.hovering || ring.selected ? Qt.rgba(0.17, 0.17, 0.17, 1) : Qt.rgba(0.11, 0.11, 0.11, 1)

            Behavior on color {
                ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
            }
        }

        // Drawn by the renderer at each frame, so no ring keeps a picture of itself.
        Shape {
            anchors.fill: parent
            antialiasing: true

            ShapePath {
                fillColor: "transparent"
                strokeColor: Qt.rgba(1, 1, 1, 0.09)
                strokeWidth: 3.5

                PathAngleArc {
                    centerX: dial.width / 2
                    centerY: dial.height / 2
                    radiusX: dial.width / 2 - 3
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: 360
                }
            }

            ShapePath {
                fillColor: "transparent"
                strokeColor: ring.shownProgress > 0 ? ring.ringColor : "transparent"
                strokeWidth: 3.5
                capStyle: ShapePath.RoundCap

                PathAngleArc {
                    centerX: dial.width / 2
                    centerY: dial.height / 2
                    radiusX: dial.width / 2 - 3
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: 360 * Math.min(ring.shownProgress, 1)
                }
            }
        }

        Text {
            anchors.centerIn: parent
            text: ring.badgeText
            color: "white"
            font.pixelSize: ring.badgeFontSize
            font.bold: true
        }

        Rectangle {
            visible: ring.needsAttention
            x: parent.width - 8 - 0.75
            y: -0.75
            width: 9.5
            height: 9.5
            radius: width / 2
            color: Theme.statusOrange
            border.color: "black"
            border.width: 1.5
        }

        Rectangle {
            anchors.centerIn: parent
            width: 50
            height: 50
            radius: 25
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, ring.selected ? 0.45 : 0)
            border.width: 1
        }
    }

    Text {
        id: percent
        anchors.top: dial.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        // A figure out of all range still stays under its ring.
        width: Math.min(implicitWidth, parent.width - 4)
        elide: Text.ElideRight
        maximumLineCount: 1
        text: ring.percentText
        color: Qt.rgba(1, 1, 1, ring.percentDimmed ? 0.5 : 1)
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    // Inside the strip, whose edges the window ends at.
    FocusFrame {
        control: ring
        anchors.margins: 2
        radius: 10
    }

    HelpTag {
        text: ring.tooltip
    }
}
