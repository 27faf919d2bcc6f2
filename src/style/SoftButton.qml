import QtQuick
import Quotaring

// The application's one button: a label, optionally after a symbol, on a soft
// rounded fill (the tint when prominent).
BasicButton {
    id: control

    property bool prominent: false
    property color tint: Theme.accent
    property string symbol
    property real symbolSize: 10.5

    hoverEnabled: true
    spacing: 4
    leftPadding: 9
    rightPadding: 9
    topPadding: 4
    bottomPadding: 4
    // Whole pixels, so a layout's rounding never shortens the label.
    implicitWidth: Math.ceil(implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: look.opacity
    focusRadius: 10
    font.pointSize: Theme.fontPoints(10.5)
    font.weight: Font.Medium

    SoftButtonStyle {
        id: look
        prominent: control.prominent
        tint: control.tint
        hovering: control.hovered
        pressed: control.pressed
        isEnabled: control.enabled
    }

    // The label keeps its whole line while the button has its natural width;
    // a caller that holds the button narrower (a long address in the label)
    // gets it on more lines, never shortened: the user may need all of it.
    contentItem: Item {
        implicitWidth: label.x + label.implicitWidth
        implicitHeight: Math.max(icon.visible ? icon.implicitHeight : 0, label.implicitHeight)

        SymbolIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            name: control.symbol
            size: control.symbolSize
            color: look.foreground
        }
        Text {
            id: label
            objectName: "softButtonLabel"
            x: icon.visible ? icon.implicitWidth + control.spacing : 0
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: look.foreground
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }

    background: Rectangle {
        radius: 7
        color: look.fill
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: look.overlay
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
    }
}
