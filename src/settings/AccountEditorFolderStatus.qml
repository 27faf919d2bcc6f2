import QtQuick
import QtQuick.Layouts
import Quotaring

// Under the folder: why it is refused, or whether it holds a login and
// which Keychain item that is.
ColumnLayout {
    id: status

    required property AccountEditor editor
    readonly property int kind: editor.folderStatus

    spacing: 3

    RowLayout {
        objectName: "refusal"
        Layout.fillWidth: true
        visible: status.kind !== AccountEditor.Keychain
        spacing: 5

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: status.kind === AccountEditor.UsedBy ? "xmark.octagon.fill" : "info.circle.fill"
            size: 10.5
            color: refusalText.color
        }
        StaticText {
            id: refusalText
            objectName: "refusalText"
            Layout.fillWidth: true
            text: status.editor.folderStatusText
            color: status.kind === AccountEditor.UsedBy ? Theme.statusRed : Theme.statusOrange
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
    }

    RowLayout {
        objectName: "signInLine"
        Layout.fillWidth: true
        visible: status.kind === AccountEditor.Keychain
        spacing: 5

        Spinner {
            visible: status.editor.signInStatus === AccountEditor.Checking
            implicitWidth: 10
            implicitHeight: 10
            diameter: 9
            lineWidth: 1.5
        }
        SymbolIcon {
            visible: status.editor.signInStatus !== AccountEditor.Checking
            name: status.editor.signInStatus === AccountEditor.SignedIn ? "checkmark.circle.fill" : "circle.dashed"
            size: 10.5
            color: status.editor.signInStatus === AccountEditor.SignedIn ? Theme.statusGreen : Theme.secondary
        }
        StaticText {
            objectName: "signInText"
            Layout.fillWidth: true
            text: status.editor.signInText
            color: Theme.primary
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
    }

    TextEdit {
        objectName: "keychainItem"
        Layout.fillWidth: true
        visible: status.kind === AccountEditor.Keychain
        readOnly: true
        selectByMouse: true
        text: status.editor.loginFileText
        color: Theme.tertiary
        selectionColor: Theme.faded(Theme.accent, 0.6)
        font.family: "monospace"
        font.pointSize: Theme.fontPoints(10)
        wrapMode: TextEdit.WrapAnywhere
    }
}
