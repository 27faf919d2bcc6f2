import QtQuick
import QtQuick.Layouts
import Quotaring

// Cursor and VS Code with their switcher state, and the button that installs
// the switcher into both; the last install's result stays below.
SectionBox {
    id: section

    title: "Cursor & VS Code"

    EditorIntegrationModel {
        id: editors
    }

    WhenShown {
        item: section
        onShown: editors.refreshEditors()
    }

    HelpText {
        text: "Adds an account switcher to the editor's status bar and its built-in terminal, so each window can "
              + "use its own account."
    }
    StaticText {
        objectName: "editorsMissing"
        Layout.fillWidth: true
        visible: !editors.showsEditors
        text: "Cursor or VS Code not found: neither a cursor nor a code command is installed."
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
        wrapMode: Text.Wrap
    }
    Repeater {
        model: editors.editors

        RowLayout {
            required property var modelData

            objectName: "editorRow"
            Layout.fillWidth: true
            spacing: 6

            SymbolIcon {
                name: modelData.installed ? "checkmark.circle.fill" : "circle.dashed"
                color: modelData.installed ? Theme.statusGreen : Theme.secondary
                size: 12
            }
            StaticText {
                objectName: "editorName"
                Layout.fillWidth: true
                text: modelData.name
                color: Theme.primary
                font.pointSize: Theme.fontPoints(12)
                elide: Text.ElideRight
            }
            StaticText {
                objectName: "switcherState"
                text: modelData.installed ? "Switcher installed" : "Not installed"
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
            }
        }
    }
    RowLayout {
        visible: editors.showsEditors
        spacing: 8

        PushButton {
            objectName: "installSwitcher"
            text: editors.installTitle
            enabled: !editors.working
            onClicked: editors.startInstall()
        }
        Spinner {
            objectName: "installSpinner"
            visible: editors.working
        }
    }
    HelpText {
        objectName: "installMessage"
        visible: editors.showsMessage
        text: editors.message
    }
}
