import QtQuick
import QtQuick.Templates as T
import Quotaring

// A check box with its label. It shows `checked` as its owner holds it and only
// reports a click through `switched`, so a change the owner refuses never shows.
T.AbstractButton {
    id: control

    property real textSize: 12
    signal switched(bool value)

    hoverEnabled: true
    spacing: 6
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    opacity: enabled ? 1 : 0.45
    font.pointSize: Theme.fontPoints(textSize)
    onClicked: switched(!checked)

    contentItem: Row {
        spacing: control.spacing

        Rectangle {
            objectName: "toggleBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 4
            color: control.checked ? Theme.accent : Theme.faded(Theme.primary, control.hovered ? 0.14 : 0.08)
            border.width: control.checked ? 0 : 1
            border.color: Theme.faded(Theme.primary, 0.25)

            SymbolIcon {
                anchors.centerIn: parent
                visible: control.checked
                name: "checkmark"
                size: 11
                color: "white"
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: Theme.primary
        }
    }
}
