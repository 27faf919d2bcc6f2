import QtQuick
import QtQuick.Templates as T
import Quotaring

// A one-line text field in a rounded border, with a placeholder while empty.
T.TextField {
    id: field

    implicitWidth: Math.max(120, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    leftPadding: 7
    rightPadding: 7
    topPadding: 4
    bottomPadding: 4
    // Unfocused, the value shows from its start (see FieldValue).
    autoScroll: activeFocus
    color: shownValue.covers ? "transparent" : Theme.primary
    selectionColor: Theme.faded(Theme.accent, 0.5)
    selectedTextColor: Theme.primary
    placeholderTextColor: Theme.tertiary
    verticalAlignment: TextInput.AlignVCenter
    font.pointSize: Theme.fontPoints(12)
    selectByMouse: true

    Text {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.text === "" && field.preeditText === ""
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        elide: Text.ElideRight
    }

    FieldValue {
        id: shownValue
        field: field
    }

    background: Rectangle {
        radius: 6
        color: Theme.faded(Theme.primary, 0.06)
        border.width: 1
        border.color: field.activeFocus ? Theme.faded(Theme.accent, 0.8) : Theme.fieldBorder
    }
}
