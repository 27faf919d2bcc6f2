import QtQuick
import QtQuick.Layouts
import Quotaring

// The removal confirmation, drawn over the editor inside the dock: the
// account's stored name, what removing does, and the two answers. Escape
// answers Cancel. It holds the keyboard while it shows: Cancel has the focus,
// Tab moves only between the answers, and afterwards the focus goes back to
// `returnFocus`. Screen readers see a dialog with its question.
Item {
    id: alert

    required property AccountEditor editor
    property Item returnFocus
    property bool wasShown: false

    visible: editor.confirmRemove
    onVisibleChanged: {
        if (visible)
            keepButton.forceActiveFocus(Qt.TabFocusReason)
        else if (wasShown && returnFocus && returnFocus.visible)
            returnFocus.forceActiveFocus(Qt.TabFocusReason)
        wasShown = visible
    }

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
        id: panel
        objectName: "removeAlert"
        Accessible.role: Accessible.Dialog
        Accessible.name: alert.editor.removeTitle
        Accessible.description: alert.editor.removeMessage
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
            StaticText {
                objectName: "removeTitle"
                Layout.fillWidth: true
                text: alert.editor.removeTitle
                color: Theme.primary
                font.pointSize: Theme.fontPoints(13)
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            StaticText {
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
                    id: keepButton
                    objectName: "keepButton"
                    KeyNavigation.tab: confirmButton
                    KeyNavigation.backtab: confirmButton
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancel"
                    onClicked: alert.editor.keep()
                }
                PushButton {
                    id: confirmButton
                    objectName: "confirmRemoveButton"
                    KeyNavigation.tab: keepButton
                    KeyNavigation.backtab: keepButton
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    destructive: true
                    surface: panel.color
                    text: "Remove"
                    onClicked: alert.editor.remove()
                }
            }
        }
    }
}
