import QtQuick
import QtQuick.Layouts
import Quotaring

// What the account's fetch state says, on a wash of its colour, with its one
// remedy. Takes no space in the quiet states.
Item {
    id: root

    required property QtObject store
    required property string accountId

    visible: banner.shown
    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 18

    StatusBannerModel {
        id: banner
        store: root.store
        accountId: root.accountId
        inView: root.Window.window !== null && root.Window.window.visible
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.faded(banner.color, 0.1)
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 9
        spacing: 8

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: banner.icon
            size: 12
            color: banner.color
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6

            // Tab stops at the sentence, which screen readers hear with the data's age.
            ReadingStop {
                objectName: "bannerLines"
                Layout.fillWidth: true
                Accessible.name: banner.text
                Accessible.description: banner.dataAgeText

                contentItem: ColumnLayout {
                    spacing: 6

                    StaticText {
                        objectName: "bannerText"
                        Layout.fillWidth: true
                        Accessible.ignored: true
                        text: banner.text
                        wrapMode: Text.Wrap
                        color: Theme.primary
                        font.pointSize: Theme.fontPoints(11)
                    }
                    StaticText {
                        objectName: "dataAge"
                        visible: banner.dataAgeText !== ""
                        text: banner.dataAgeText
                        color: Theme.secondary
                        font.pointSize: Theme.fontPoints(10)
                    }
                }
            }
            SoftButton {
                objectName: "bannerAction"
                visible: banner.actionTitle !== ""
                text: banner.actionTitle
                // What it mends, for a screen reader that comes to it by Tab.
                Accessible.description: banner.text
                onClicked: banner.runAction()
            }
        }
    }
}
