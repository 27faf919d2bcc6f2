import QtQuick
import Quotaring

// A small capsule label in `color`, optionally after a symbol.
Item {
    id: pill

    property string text
    property color color: Theme.accent
    property string icon

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.faded(pill.color, 0.14)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.icon !== ""
            name: pill.icon
            size: 8
            color: pill.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: Theme.readableOn(pill.color, Theme.faded(pill.color, 0.14))
            font.pointSize: Theme.fontPoints(9.5)
            font.weight: Font.DemiBold
        }
    }
}
