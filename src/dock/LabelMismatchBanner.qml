import QtQuick
import QtQuick.Layouts
import Quotaring

// Claude Code's /status names another account than the login's: says which
// two, and offers the fix.
Item {
    id: root

    required property QtObject store
    required property DockNavigation dock
    required property string accountId

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 18

    LabelMismatchBannerModel {
        id: mismatch
        store: root.store
        dock: root.dock
        accountId: root.accountId
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.faded(Theme.statusOrange, 0.11)
        border.width: 0.5
        border.color: Theme.faded(Theme.statusOrange, 0.25)
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 9
        spacing: 9

        SymbolIcon {
            name: "exclamationmark.triangle.fill"
            size: 13
            color: Theme.statusOrange
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            StaticText {
                Layout.fillWidth: true
                text: mismatch.title
                wrapMode: Text.Wrap
                color: Theme.primary
                font.pointSize: Theme.fontPoints(11)
                font.weight: Font.DemiBold
            }
            StaticText {
                objectName: "mismatchDetail"
                Layout.fillWidth: true
                text: mismatch.detail
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10)
            }
        }
        Item {
            Layout.preferredWidth: 4
        }
        SoftButton {
            objectName: "mismatchAction"
            prominent: true
            tint: Theme.statusOrange
            text: mismatch.actionTitle
            onClicked: mismatch.runAction()
        }
    }
}
