import QtQuick
import QtQuick.Layouts
import Quotaring

// A status of the wizard: a coloured symbol, or a spinner while work runs, and its sentence.
RowLayout {
    id: line

    property string symbol // empty: a spinner
    property color tint
    property string text

    spacing: 6

    Item {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 14
        Layout.preferredHeight: 14

        Spinner {
            objectName: "statusSpinner"
            anchors.centerIn: parent
            visible: line.symbol === ""
            width: 12
            height: 12
            diameter: 10
            lineWidth: 1.5
        }
        SymbolIcon {
            anchors.centerIn: parent
            visible: line.symbol !== ""
            name: line.symbol
            size: 10.5
            color: line.tint
        }
    }
    StaticText {
        id: sentence
        objectName: "statusText"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: line.text
        wrapMode: Text.Wrap
        color: Theme.primary
        font.pointSize: Theme.fontPoints(10.5)
    }
}
