import QtQuick
import QtQuick.Layouts
import Quotaring

// One fact of the mix-up: a coloured symbol on a faint disc, a caption and the address.
RowLayout {
    id: row

    property string symbol
    property color tint
    property string caption
    property string value

    spacing: 8

    Rectangle {
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        radius: 10
        color: Theme.faded(row.tint, 0.15)

        SymbolIcon {
            anchors.centerIn: parent
            name: row.symbol
            size: 10
            font.weight: Font.DemiBold
            color: row.tint
        }
    }
    StaticText {
        text: row.caption
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
    }
    Item {
        Layout.preferredWidth: 4
    }
    // Takes the rest of the row, so a long address shortens in its middle.
    StaticText {
        objectName: "factValue"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: row.value
        color: Theme.primary
        font.pointSize: Theme.fontPoints(11)
        font.weight: Font.DemiBold
        maximumLineCount: 1
        elide: Text.ElideMiddle
    }
}
