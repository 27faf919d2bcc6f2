import QtQuick
import QtQuick.Templates as T
import Quotaring

// The platform's default toggle: a check box before its label.
T.CheckBox {
    id: control

    property real textSize: 12

    spacing: 6
    padding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight) + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(textSize)

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 14
        implicitHeight: 14
        radius: 3.5
        color: control.checked ? Theme.accent : Theme.faded(Theme.primary, control.down ? 0.16 : 0.1)
        border.width: control.checked ? 0 : 0.5
        border.color: Theme.faded(Theme.primary, 0.3)

        SymbolIcon {
            anchors.centerIn: parent
            visible: control.checked
            name: "checkmark"
            size: 11
            color: "white"
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.primary
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
