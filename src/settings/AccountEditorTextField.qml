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
    // Unfocused, the value shows from its start (see FieldValue).
    autoScroll: activeFocus
    color: shownValue.covers ? "transparent" : Theme.primary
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

    FieldValue {
        id: shownValue
        field: field
    }

    background: Rectangle {
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.25)
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? Theme.faded(Theme.accent, 0.8) : Theme.fieldBorder
    }
}
