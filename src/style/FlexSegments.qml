import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quotaring

// A segmented control of equal-width segments. It only shows `selection`; a
// click reports the option through `chosen` (also the selected one), and the
// caller's new selection moves the highlight.
Rectangle {
    id: flex

    property var options: []
    property var title: option => String(option)
    property var selection
    signal chosen(var option)

    implicitHeight: row.implicitHeight + 4
    radius: 8
    color: Theme.faded("white", 0.08)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: flex.options

            T.AbstractButton {
                id: segment

                required property var modelData
                readonly property bool selected: modelData === flex.selection

                objectName: "segment"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumHeight: 22
                implicitHeight: Math.max(22, label.implicitHeight)
                onClicked: flex.chosen(modelData)

                background: Rectangle {
                    radius: 6
                    color: segment.selected ? Theme.accent : "transparent"
                }
                contentItem: Text {
                    id: label
                    objectName: "segmentTitle"
                    text: flex.title(segment.modelData)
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
