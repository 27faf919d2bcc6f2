import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quotaring

// A segmented control of equal-width segments: to screen readers a group
// named `label` of radio buttons. It only shows `selection`; a click, Space,
// Return or a screen reader's Press reports the option through `chosen` (also
// the selected one), and the caller's new selection moves the highlight. As in
// a radio group the arrow keys, Home and End move the focus along the segments
// and choose the one they reach.
Rectangle {
    id: flex

    property string label
    property var options: []
    property var title: option => String(option)
    property var selection
    signal chosen(var option)

    function stepFrom(index, event) {
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        // The strip's rule: round the ends, Home and End to the first and the last.
        const next = StripKeys.target(event.key, index, segments.count)
        if (next < 0)
            return
        event.accepted = true
        const segment = segments.itemAt(next)
        segment.forceActiveFocus(Qt.TabFocusReason)
        segment.clicked()
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: label

    implicitHeight: row.implicitHeight + 4
    radius: 8
    color: Theme.faded("white", 0.08)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            id: segments
            model: flex.options

            T.RadioButton {
                id: segment

                required property int index
                required property var modelData
                readonly property bool selected: modelData === flex.selection

                objectName: "segment"
                text: flex.title(modelData)
                // Only the caller's selection checks a segment.
                checked: selected
                autoExclusive: false
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Accessible.onPressAction: segment.clicked()
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                Keys.onReturnPressed: segment.clicked()
                Keys.onEnterPressed: segment.clicked()
                Keys.onPressed: event => flex.stepFrom(index, event)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumHeight: 22
                implicitHeight: Math.max(22, label.implicitHeight)
                onClicked: {
                    flex.chosen(modelData)
                    checked = Qt.binding(() => segment.selected)
                }

                background: Rectangle {
                    radius: 6
                    color: segment.selected ? Theme.fillUnderWhite(Theme.accent) : "transparent"

                    // Inside the segment, where its neighbours leave no room.
                    FocusFrame {
                        control: segment
                        anchors.margins: 2
                        radius: 4
                        border.color: segment.selected ? "white" : Theme.accent
                    }
                }
                contentItem: Text {
                    id: label
                    objectName: "segmentTitle"
                    text: segment.text
                    color: segment.selected ? "white" : Theme.primary
                    font.pointSize: Theme.fontPoints(11)
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: Theme.fontPoints(11 * 0.8)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 4
                    rightPadding: 4
                }
            }
        }
    }
}
