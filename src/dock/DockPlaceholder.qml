import QtQuick
import Quotaring

// Stands in for a page that is not built yet: its name and what it is for.
Item {
    id: placeholder

    required property DockNavigation view
    readonly property var kinds: ({
        "account": "Account card",
        "projects": "Projects",
        "welcome": "Welcome",
        "settings": "Settings",
        "edit": "Account editor",
        "fixMixup": "Mix-up fix"
    })

    height: 96 + 28

    Rectangle {
        anchors.fill: parent
        anchors.margins: 14
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.045)
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 0.5

        Column {
            anchors.centerIn: parent
            spacing: 4

            StaticText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: placeholder.view.pageTitle || placeholder.kinds[placeholder.view.page]
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            StaticText {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: placeholder.view.pageTitle !== ""
                text: placeholder.kinds[placeholder.view.page]
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
            }
        }
    }
}
