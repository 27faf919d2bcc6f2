import QtQuick
import QtQuick.Layouts
import Quotaring

// The removal confirmation, drawn over the editor inside the dock: the
// account's stored name, what removing does, and the two answers. Escape
// answers Cancel.
Item {
    id: alert

    required property AccountEditor editor

    visible: editor.confirmRemove

    Shortcut {
        sequence: "Escape"
        enabled: alert.visible
        onActivated: alert.editor.keep()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        // The form below takes no clicks while the alert shows.
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "removeAlert"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 260)
        height: column.implicitHeight + 32
        radius: 12
        color: Qt.rgba(0.17, 0.17, 0.18, 1)
        border.width: 0.5
        border.color: Theme.faded(Theme.primary, 0.14)

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            AppMark {
                Layout.alignment: Qt.AlignHCenter
                size: 40
            }
            Text {
                objectName: "removeTitle"
                Layout.fillWidth: true
                text: alert.editor.removeTitle
                color: Theme.primary
                font.pointSize: Theme.fontPoints(13)
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "removeMessage"
                Layout.fillWidth: true
                text: alert.editor.removeMessage
                color: Theme.primary
                font.pointSize: Theme.fontPoints(11)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8

                PushButton {
                    objectName: "keepButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancel"
                    onClicked: alert.editor.keep()
                }
                PushButton {
                    objectName: "confirmRemoveButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    destructive: true
                    text: "Remove"
                    onClicked: alert.editor.remove()
                }
            }
        }
    }
}
