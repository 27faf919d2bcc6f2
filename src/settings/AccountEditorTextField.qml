import QtQuick
import QtQuick.Templates as T
import Quotaring

// A text field in the rounded-border style, with its placeholder in the
// tertiary colour while empty.
T.TextField {
    id: field

    property real textSize: 12

    leftPadding: 6
    rightPadding: 6
    topPadding: 3
    bottomPadding: 3
    implicitWidth: 120
    implicitHeight: contentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(textSize)
    color: Theme.primary
    selectionColor: Theme.faded(Theme.accent, 0.6)
    selectedTextColor: Theme.primary
    placeholderTextColor: Theme.tertiary
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter

    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.text.length === 0
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.25)
        border.width: field.activeFocus ? 1.5 : 0.5
        border.color: field.activeFocus ? Theme.faded(Theme.accent, 0.8) : Theme.faded(Theme.primary, 0.22)
    }
}
