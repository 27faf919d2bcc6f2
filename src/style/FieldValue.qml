import QtQuick
import QtQuick.Templates as T
import Quotaring

// Over an unfocused text field whose value is wider than the field: the value
// from its start, ending in an ellipsis rather than in part of a letter. The
// field itself stops scrolling to its cursor while unfocused, so it shows its
// start too; its own letters hide while this shows.
Text {
    id: value
    objectName: "fieldValue"

    required property T.TextField field
    readonly property bool covers: !field.activeFocus && field.preeditText === ""
        && field.contentWidth > field.width - field.leftPadding - field.rightPadding

    x: field.leftPadding
    y: field.topPadding
    width: field.width - field.leftPadding - field.rightPadding
    height: field.height - field.topPadding - field.bottomPadding
    visible: covers
    text: field.displayText
    font: field.font
    color: Theme.primary
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    Accessible.ignored: true
}
