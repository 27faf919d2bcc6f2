import QtQuick
import QtQuick.Templates as T
import Quotaring

// One item of the account menu: its title, highlighted in the accent colour.
// Return and a screen reader's Press choose it, as a click does.
T.MenuItem {
    id: item

    Accessible.name: text
    Accessible.onPressAction: item.clicked()
    Keys.onReturnPressed: item.clicked()
    Keys.onEnterPressed: item.clicked()

    leftPadding: 10
    rightPadding: 18
    topPadding: 3
    bottomPadding: 3
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(13)

    contentItem: Text {
        text: item.text
        font: item.font
        color: Theme.primary
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 5
        color: item.highlighted ? Theme.fillUnderWhite(Theme.accent) : "transparent"
    }
}
