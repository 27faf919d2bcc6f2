import QtQuick
import Quotaring

// The platform's standard push button at small size, for the places that use
// it instead of the application's soft buttons: grey, the accent colour when it
// is the default action, red text for a destructive one, lightened until it
// reads on the grey over `surface`, what the button sits on.
BasicButton {
    id: control

    property bool isDefault: false
    property bool destructive: false
    property color surface: Theme.bubble

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 3
    bottomPadding: 3
    implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, 56)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(11)
    opacity: enabled ? 1 : 0.45
    focusRadius: 8

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        color: control.destructive ? Theme.readableOn(Theme.statusRed, Qt.tint(control.surface, back.color))
             : control.isDefault && control.enabled ? "white" : Theme.primary
    }

    background: Rectangle {
        id: back
        radius: 5
        color: control.isDefault && control.enabled
               ? (control.down ? Qt.darker(Theme.fillUnderWhite(Theme.accent), 1.2) : Theme.fillUnderWhite(Theme.accent))
               : Theme.faded(Theme.primary, control.down ? 0.24 : 0.16)
        border.width: 0.5
        border.color: Theme.faded(Theme.primary, 0.12)
    }
}
