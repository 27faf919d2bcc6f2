import QtQuick
import Quotaring

// A label as the day strip draws it: a small symbol, then the title.
Row {
    id: label

    property string symbol
    property color symbolColor: Theme.secondary
    property string title

    spacing: 4

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: label.symbol
        size: 9
        color: label.symbolColor
    }
    StaticText {
        objectName: "tightLabelTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: label.title
        color: Theme.secondary
        font.family: Theme.digitFamily
        font.pointSize: Theme.fontPoints(10.5)
    }
}
