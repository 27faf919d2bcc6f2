import QtQuick
import QtQuick.Layouts
import Quotaring

// A caption over one control (a text field under it sets the same words as
// its accessible name).
ColumnLayout {
    id: field

    property string label
    default property alias content: holder.data

    spacing: 4

    StaticText {
        objectName: "fieldLabel"
        Layout.fillWidth: true
        text: field.label
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        id: holder
        Layout.fillWidth: true
        spacing: 0
    }
}
