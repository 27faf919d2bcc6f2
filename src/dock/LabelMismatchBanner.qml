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
        inView: root.Window.window !== null && root.Window.window.visible
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.faded(Theme.statusOrange, 0.11)
        border.width: 0.5
        border.color: Theme.faded(Theme.statusOrange, 0.25)
    }
    // The icon, the text and the button side by side while the detail fits on
    // one line there; else the button goes under the text, which wraps as far
    // as it needs: the detail is the one fact the user needs, never cut.
    GridLayout {
        id: row
        objectName: "mismatchLayout"
        anchors.fill: parent
        anchors.margins: 9
        columns: 3
        columnSpacing: 9
        rowSpacing: 6

        readonly property bool stacked: icon.implicitWidth + detail.implicitWidth + action.implicitWidth
                                        + 2 * columnSpacing + 4 > width

        SymbolIcon {
            id: icon
            Layout.row: 0
            Layout.column: 0
            Layout.alignment: row.stacked ? Qt.AlignTop : Qt.AlignVCenter
            name: "exclamationmark.triangle.fill"
            size: 13
            color: Theme.statusOrange
        }
        // Tab stops at the warning, which screen readers hear with its detail.
        ReadingStop {
            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
            Accessible.name: mismatch.title + ". " + mismatch.detail

            contentItem: ColumnLayout {
                spacing: 1

                StaticText {
                    id: title
                    Layout.fillWidth: true
                    Accessible.ignored: true
                    text: mismatch.title
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(11)
                    font.weight: Font.DemiBold
                }
                StaticText {
                    id: detail
                    objectName: "mismatchDetail"
                    Layout.fillWidth: true
                    Accessible.ignored: true
                    text: mismatch.detail
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.fontPoints(10)
                }
            }
        }
        SoftButton {
            id: action
            objectName: "mismatchAction"
            Layout.row: row.stacked ? 1 : 0
            Layout.column: row.stacked ? 1 : 2
            Layout.leftMargin: row.stacked ? 0 : 4
            prominent: true
            tint: Theme.statusOrange
            text: mismatch.actionTitle
            // What it mends, for a screen reader that comes to it by Tab.
            Accessible.description: mismatch.title + ". " + mismatch.detail
            onClicked: mismatch.runAction()
        }
    }
}
