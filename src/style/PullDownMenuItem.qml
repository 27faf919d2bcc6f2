import QtQuick
import Quotaring

// One item of a pull-down menu: its title, after the check mark column when
// the menu has one; highlighted in the accent colour under the pointer or
// with the keyboard's focus. An item marked as a divider is a thin line.
BasicButton {
    id: item

    required property var modelData
    property bool checkColumn: false
    readonly property bool divider: modelData.divider === true

    checked: modelData.checked === true
    enabled: !divider
    hoverEnabled: true
    leftPadding: divider ? 8 : 10
    rightPadding: divider ? 8 : 18
    topPadding: divider ? 5 : 3
    bottomPadding: divider ? 5 : 3
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(13)
    text: modelData.title
    focusFrame: false
    Accessible.selected: checked

    contentItem: Item {
        implicitWidth: item.divider ? 0 : row.implicitWidth
        implicitHeight: item.divider ? 1 : row.implicitHeight

        Rectangle {
            visible: item.divider
            anchors.fill: parent
            color: Theme.faded(Theme.primary, 0.12)
        }
        Row {
            id: row
            visible: !item.divider
            spacing: 4

            SymbolIcon {
                objectName: "checkMark"
                anchors.verticalCenter: parent.verticalCenter
                visible: item.checkColumn
                width: 14
                name: "checkmark"
                size: 12
                color: item.checked ? Theme.primary : "transparent"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: item.font
                color: Theme.primary
            }
        }
    }

    background: Rectangle {
        radius: 5
        color: (item.hovered || item.visualFocus) && !item.divider ? Theme.accent : "transparent"
    }
}
