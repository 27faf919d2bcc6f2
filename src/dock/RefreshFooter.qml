import QtQuick
import QtQuick.Layouts
import Quotaring

// The card's last line: whether usage is being fetched, how old it is, and
// how often it is fetched.
RowLayout {
    id: root

    required property QtObject store
    property string accountId
    property alias redrawInterval: footer.redrawInterval

    spacing: 6
    Layout.minimumHeight: 26
    implicitHeight: Math.max(26, status.implicitHeight)

    RefreshFooterModel {
        id: footer
        store: root.store
        accountId: root.accountId
        inView: root.Window.window !== null && root.Window.window.visible
    }

    Row {
        id: status
        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: footer.dotColor
        }
        StaticText {
            objectName: "footerStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: footer.statusText
            color: Theme.secondary
            font.pointSize: Theme.fontPoints(10.5)
        }
    }
    StaticText {
        objectName: "footerInterval"
        text: footer.intervalText
        color: Theme.tertiary
        font.pointSize: Theme.fontPoints(10.5)
    }
    Item {
        Layout.fillWidth: true
    }
}
