import QtQuick
import QtQuick.Layouts
import Quotaring

// The account editor's form: name and badge, the profile folder with its
// status, the Chrome profile, and the button row. Escape cancels and Return
// saves, unless the picker's menu or the removal alert has them.
ColumnLayout {
    id: view

    required property QtObject store
    required property DockNavigation dock
    readonly property AccountEditor editor: accountEditor
    readonly property Item removeButton: removeButton
    readonly property bool keysFree: !picker.menuOpen && !accountEditor.confirmRemove

    spacing: 14

    AccountEditor {
        id: accountEditor
        store: view.store
        dock: view.dock
    }

    Shortcut {
        sequence: "Escape"
        enabled: view.keysFree
        onActivated: accountEditor.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: view.keysFree && accountEditor.canSave
        onActivated: accountEditor.save()
    }

    ScreenHeader {
        Layout.fillWidth: true
        title: accountEditor.title
        onBack: accountEditor.cancel()
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Account"

        LabeledField {
            Layout.fillWidth: true
            label: "Name"
            AccountEditorTextField {
                objectName: "nameField"
                Accessible.name: "Name"
                Layout.fillWidth: true
                placeholderText: "Personal"
                text: accountEditor.name
                onTextEdited: accountEditor.name = text
            }
        }
        LabeledField {
            Layout.fillWidth: true
            label: "Menu bar badge"
            AccountEditorTextField {
                objectName: "badgeField"
                Accessible.name: "Menu bar badge"
                Layout.preferredWidth: 70
                placeholderText: "P"
                text: accountEditor.badge
                onTextEdited: accountEditor.badge = text
            }
        }
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Claude Code profile"

        CheckToggle {
            objectName: "defaultProfileToggle"
            Layout.fillWidth: true
            text: "Use Claude Code's default profile (~/.claude)"
            checked: accountEditor.useDefaultProfile
            onClicked: accountEditor.useDefaultProfile = !checked
        }
        AccountEditorTextField {
            objectName: "folderField"
            Accessible.name: "Claude Code profile folder"
            Layout.fillWidth: true
            visible: !accountEditor.useDefaultProfile
            placeholderText: "~/.claude-personal"
            font.family: "monospace"
            text: accountEditor.folder
            onTextEdited: accountEditor.folder = text
        }
        AccountEditorFolderStatus {
            Layout.fillWidth: true
            editor: accountEditor
        }
    }

    SectionBox {
        Layout.fillWidth: true
        title: accountEditor.browserTitle

        AccountEditorPicker {
            id: picker
            Layout.fillWidth: true
            label: "Chrome profile"
            dock: view.dock
            options: accountEditor.chromeProfileOptions
            value: accountEditor.chromeProfile
            valueTitle: accountEditor.chromeProfileTitle
            onPicked: value => accountEditor.chromeProfile = value
        }
        StaticText {
            Layout.fillWidth: true
            text: accountEditor.browserHelp
            color: Theme.secondary
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        PushButton {
            id: removeButton
            objectName: "removeButton"
            visible: !accountEditor.isNew
            destructive: true
            text: "Remove"
            onClicked: accountEditor.askRemove()
        }
        Item {
            Layout.fillWidth: true
        }
        PushButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: accountEditor.cancel()
        }
        PushButton {
            objectName: "saveButton"
            isDefault: true
            enabled: accountEditor.canSave
            text: accountEditor.saveTitle
            onClicked: accountEditor.save()
        }
    }
}
