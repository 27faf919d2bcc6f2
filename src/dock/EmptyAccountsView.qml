import QtQuick
import QtQuick.Layouts
import Quotaring

// The main page while there are no accounts: the idea of one profile folder
// per account, and two one-click starts.
ColumnLayout {
    id: root

    required property DockNavigation dock
    required property QtObject store

    spacing: 10

    EmptyAccountsModel {
        id: welcome
        dock: root.dock
        store: root.store
    }

    AppMark {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 10
        size: 44
    }
    StaticText {
        Layout.alignment: Qt.AlignHCenter
        Accessible.role: Accessible.Heading
        text: "Add your Claude accounts"
        color: Theme.primary
        font.pointSize: Theme.fontPoints(13)
        font.weight: Font.DemiBold
    }
    StaticText {
        Layout.fillWidth: true
        text: "Each account gets its own Claude Code profile folder, so logins never mix."
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
    }
    Text {
        objectName: "unreadableListNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: welcome.unreadableListNote
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.statusOrange
        font.pointSize: Theme.fontPoints(10.5)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 10
        spacing: 8

        SoftButton {
            objectName: "addPersonal"
            prominent: true
            text: "Add Personal"
            onClicked: welcome.addPersonalAccount()
        }
        SoftButton {
            objectName: "addWork"
            text: "Add Work"
            onClicked: welcome.addWorkAccount()
        }
    }
}
