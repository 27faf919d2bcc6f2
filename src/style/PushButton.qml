import QtQuick
import QtQuick.Templates as T
import Quotaring

// The desktop's standard push button at small size, for the few places that
// use it instead of the application's soft buttons.
T.AbstractButton {
    id: control

    hoverEnabled: true
    leftPadding: 9
    rightPadding: 9
    topPadding: 3
    bottomPadding: 3
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(11)

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? Theme.primary : Theme.tertiary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
    }

    background: Rectangle {
        radius: 5
        color: Theme.faded(Theme.primary, !control.enabled ? 0.08 : control.pressed ? 0.3 : 0.2)
        border.width: 0.5
        border.color: Theme.faded(Theme.primary, 0.12)
    }
}
