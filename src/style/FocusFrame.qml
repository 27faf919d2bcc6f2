import QtQuick
import Quotaring

// The frame around a control (or the part of it that it is laid around)
// while the control has the keyboard's focus; focus from a click shows none.
Rectangle {
    required property Item control

    objectName: "focusFrame"
    anchors.fill: parent
    anchors.margins: -3
    z: 1
    visible: control.visualFocus
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
}
