import QtQuick
import QtQuick.Layouts
import Quotaring

// The settings screen, inset 14 on every side: accounts, the menu-bar style
// and hot key, the editors, launch at login, Quit and the read-only footnote.
Item {
    id: root

    required property QtObject store
    required property DockNavigation dock
    property QtObject dayStart
    // The scroll the page sits in, if any: the account rows are made as they come into it.
    property Flickable viewport: null

    implicitHeight: column.implicitHeight + 28

    // Asks the page to scroll so the item shows whole.
    signal showWhole(Item item)

    SettingsModel {
        id: settings
        store: root.store
        dock: root.dock
    }

    WhenShown {
        item: root
        onShown: settings.refreshLaunchAtLogin()
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 14

        ScreenHeader {
            Layout.fillWidth: true
            title: "Settings"
            onBack: settings.goBack()
        }

        SectionBox {
            objectName: "accountsSection"
            Layout.fillWidth: true
            title: "Accounts"

            SettingsAccountList {
                Layout.fillWidth: true
                model: settings.accounts
                viewport: root.viewport
                onEdit: id => settings.editAccount(id)
            }

            SoftButton {
                objectName: "addAccount"
                text: "Add Account\u2026"
                symbol: "plus"
                onClicked: settings.startAddAccount()
            }
        }

        SectionBox {
            Layout.fillWidth: true
            title: "Menu bar"

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                StaticText {
                    text: "Style"
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(11.5)
                }
                FlexSegments {
                    objectName: "menuStyles"
                    Layout.fillWidth: true
                    label: "Style"
                    options: settings.menuStyles
                    title: option => settings.menuStyleTitle(option)
                    selection: settings.menuStyle
                    onChosen: option => settings.chooseMenuStyle(option)
                }
            }
            HelpText {
                text: "Rings: outer = 5-hour session, inner = weekly. Green under 60%, orange under 85%, red above. "
                      + "Checks every minute, or every 3 minutes while Anthropic is limiting an account."
            }
            CheckToggle {
                objectName: "hotkeyToggle"
                Layout.fillWidth: true
                text: "Open Quotaring with Ctrl+Alt+T from anywhere"
                checked: settings.hotkeyEnabled
                onClicked: settings.hotkeyEnabled = !checked
            }
            HelpText {
                objectName: "hotkeyNote"
                visible: settings.showsHotkeyNote
                text: settings.hotkeyNote
            }
            HelpText {
                objectName: "trayHint"
                text: settings.trayHint
            }
        }

        // The morning greeting's boxes, where the dock hands the greeting on;
        // without them the column keeps no gap for them.
        Loader {
            Layout.fillWidth: true
            active: !!root.dayStart
            visible: active
            sourceComponent: DayStartSection {
                objectName: "dayStartSection"
                store: root.store
                day: root.dayStart
                viewport: root.viewport
            }
        }

        EditorIntegrationSection {
            Layout.fillWidth: true
        }

        SectionBox {
            Layout.fillWidth: true
            title: "General"

            CheckToggle {
                id: loginToggle
                objectName: "launchAtLogin"
                Layout.fillWidth: true
                text: "Launch at login"
                checked: settings.launchAtLogin
                onClicked: settings.applyLaunchAtLogin(!checked)
            }
            // A note that appears under the toggle low on a long page is
            // brought into view once the column has placed it there.
            HelpText {
                id: loginNote

                property bool revealWhenPlaced: false

                // Placed under the toggle; its lines wrap in the same pass, so
                // it is shown whole again until that pass has ended.
                function revealIfPlaced() {
                    if (!revealWhenPlaced || !visible || y <= loginToggle.y)
                        return
                    root.showWhole(loginNote)
                    Qt.callLater(() => revealWhenPlaced = false)
                }

                objectName: "loginNote"
                visible: settings.showsLoginNote
                text: settings.loginNote
                onYChanged: revealIfPlaced()
                onHeightChanged: revealIfPlaced()
            }
            Connections {
                target: settings
                function onLoginNoteChanged() {
                    if (!settings.showsLoginNote)
                        return
                    loginNote.revealWhenPlaced = true
                    // A note already in its place moves no more.
                    loginNote.revealIfPlaced()
                }
            }
        }

        SupportCard {
            objectName: "supportCard"
            Layout.fillWidth: true
            visible: settings.showsSupportCard
            url: settings.supportURL
        }

        RowLayout {
            Layout.fillWidth: true

            Item {
                Layout.fillWidth: true
            }
            SoftButton {
                objectName: "quit"
                text: "Quit Quotaring"
                symbol: "power"
                onClicked: settings.quit()
            }
        }

        // Tertiary: a step smaller than the help texts, as its colour is nearly theirs.
        HelpText {
            objectName: "footnote"
            text: settings.footnote
            color: Theme.tertiary
            font.pointSize: Theme.fontPoints(10)
        }
    }
}
