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
    readonly property AccountEditor editor: model
    readonly property bool keysFree: !picker.menuOpen && !model.confirmRemove

    spacing: 14

    AccountEditor {
        id: model
        store: view.store
        dock: view.dock
    }

    Shortcut {
        sequence: "Escape"
        enabled: view.keysFree
        onActivated: model.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: view.keysFree && model.canSave
        onActivated: model.save()
    }

    ScreenHeader {
        Layout.fillWidth: true
        title: model.title
        onBack: model.cancel()
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Account"

        LabeledField {
            Layout.fillWidth: true
            label: "Name"
            AccountEditorTextField {
                objectName: "nameField"
                Layout.fillWidth: true
                placeholderText: "Personal"
                text: model.name
                onTextEdited: model.name = text
            }
        }
        LabeledField {
            Layout.fillWidth: true
            label: "Menu bar badge"
            AccountEditorTextField {
                objectName: "badgeField"
                Layout.preferredWidth: 70
                placeholderText: "P"
                text: model.badge
                onTextEdited: model.badge = text
            }
        }
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Claude Code profile"

        FormToggle {
            objectName: "defaultProfileToggle"
            Layout.fillWidth: true
            text: "Use Claude Code's default profile (~/.claude)"
            checked: model.useDefaultProfile
            onToggled: model.useDefaultProfile = checked
        }
        AccountEditorTextField {
            objectName: "folderField"
            Layout.fillWidth: true
            visible: !model.useDefaultProfile
            placeholderText: "~/.claude-personal"
            font.family: "monospace"
            text: model.folder
            onTextEdited: model.folder = text
        }
        AccountEditorFolderStatus {
            Layout.fillWidth: true
            editor: model
        }
    }

    SectionBox {
        Layout.fillWidth: true
        title: model.browserTitle

        AccountEditorPicker {
            id: picker
            Layout.fillWidth: true
            label: "Chrome profile"
            options: model.chromeProfileOptions
            value: model.chromeProfile
            valueTitle: model.chromeProfileTitle
            onPicked: value => model.chromeProfile = value
        }
        Text {
            Layout.fillWidth: true
            text: model.browserHelp
            color: Theme.secondary
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        FormButton {
            objectName: "removeButton"
            visible: !model.isNew
            destructive: true
            text: "Remove"
            onClicked: model.askRemove()
        }
        Item {
            Layout.fillWidth: true
        }
        FormButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: model.cancel()
        }
        FormButton {
            objectName: "saveButton"
            isDefault: true
            enabled: model.canSave
            text: model.saveTitle
            onClicked: model.save()
        }
    }
}
