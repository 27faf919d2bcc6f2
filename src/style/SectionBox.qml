import QtQuick
import QtQuick.Layouts
import Quotaring

// A titled card holding a column of controls. Without content the card keeps
// its insets, so it still shows as a slim card.
ColumnLayout {
    id: box

    property string title
    default property alias content: column.data

    spacing: 7

    SectionTitle {
        objectName: "sectionTitle"
        Layout.leftMargin: 2
        text: box.title
    }

    CardBackground {
        objectName: "sectionCard"
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 22

        ColumnLayout {
            id: column
            x: 11
            y: 11
            width: parent.width - 22
            spacing: 9
        }
    }
}
