import QtQuick
import Quotaring

// One item of a pull-down menu: its title, after the check mark column when
// the menu has one, shortened when the menu is narrower; highlighted in the
// accent colour under the pointer or with the keyboard's focus (only one at
// a time: the pointer's, while it is on an item). An item
// marked as a divider is a thin line. Where the menu has the check mark
// column its items are choices, the checked one the current.
MenuEntry {
    id: item

    required property var modelData
    property bool checkColumn: false
    readonly property bool divider: modelData.divider === true

    choice: checkColumn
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

    contentItem: Item {
        implicitWidth: item.divider ? 0 : title.x + title.implicitWidth
        implicitHeight: item.divider ? 1 : title.implicitHeight

        Rectangle {
            visible: item.divider
            anchors.fill: parent
            color: Theme.faded(Theme.primary, 0.12)
        }
        SymbolIcon {
            objectName: "checkMark"
            anchors.verticalCenter: parent.verticalCenter
            visible: !item.divider && item.checkColumn
            width: 14
            name: "checkmark"
            size: 12
            color: item.checked ? Theme.primary : "transparent"
        }
        Text {
            id: title
            objectName: "menuItemTitle"
            x: item.checkColumn ? 18 : 0
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            visible: !item.divider
            text: item.text
            font: item.font
            color: Theme.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        radius: 5
        color: item.lit && !item.divider ? Theme.fillUnderWhite(Theme.accent) : "transparent"
    }
}
