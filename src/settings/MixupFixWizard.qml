import QtQuick
import QtQuick.Layouts
import Quotaring

// The mix-up fix wizard: what is mixed up, the three steps, and the way out.
Item {
    id: wizard

    required property QtObject store
    required property DockNavigation dock

    implicitHeight: column.implicitHeight + 28

    MixupFixView {
        id: fix
        objectName: "mixupFix"
        store: wizard.store
        dock: wizard.dock
    }

    Shortcut {
        sequence: "Escape"
        enabled: !fix.moved
        onActivated: fix.closeWizard()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: fix.moved
        onActivated: fix.closeWizard()
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: wizard.width - 28
        spacing: 14

        ScreenHeader {
            Layout.fillWidth: true
            title: "Fix /status mix-up"
            onBack: fix.closeWizard()
        }

        CardBackground {
            Layout.fillWidth: true
            Layout.preferredHeight: intro.implicitHeight + 24
            tint: Theme.statusOrange
            radius: 14

            ColumnLayout {
                id: intro
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 9

                StaticText {
                    Layout.fillWidth: true
                    text: "Two accounts share your default profile (~/.claude):"
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(11.5)
                    font.weight: Font.Medium
                }
                MixupFixFactRow {
                    objectName: "loginFact"
                    Layout.fillWidth: true
                    symbol: "creditcard.fill"
                    tint: Theme.statusGreen
                    caption: "Login: who is billed"
                    value: fix.real
                }
                MixupFixFactRow {
                    objectName: "labelFact"
                    Layout.fillWidth: true
                    symbol: "text.badge.xmark"
                    tint: Theme.statusOrange
                    caption: "Label: what /status shows"
                    value: fix.label
                }
                StaticText {
                    Layout.fillWidth: true
                    text: fix.introExplanation
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.fontPoints(10.5)
                }
            }
        }

        CardBackground {
            Layout.fillWidth: true
            Layout.preferredHeight: steps.implicitHeight + 24
            radius: 14

            ColumnLayout {
                id: steps
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 0

                MixupFixStep {
                    Layout.fillWidth: true
                    number: 1
                    stepState: fix.stepStates[0]
                    title: fix.stepTitles[0]

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        SymbolIcon {
                            name: "folder"
                            size: 10.5
                            color: Theme.secondary
                        }
                        StaticText {
                            objectName: "targetFolder"
                            Layout.fillWidth: true
                            text: fix.shownTarget
                            elide: Text.ElideMiddle
                            color: Theme.primary
                            font.family: "monospace"
                            font.pointSize: Theme.fontPoints(10.5)
                        }
                    }
                    MixupFixStatusLine {
                        objectName: "signInStatus"
                        Layout.fillWidth: true
                        symbol: fix.statusSymbol
                        tint: fix.statusColor
                        text: fix.statusText
                    }
                    RowLayout {
                        visible: !fix.solved
                        spacing: 6
                        SoftButton {
                            objectName: "openSignIn"
                            symbol: "terminal"
                            prominent: true
                            text: fix.signInTitle
                            onClicked: fix.openSignIn()
                        }
                        SoftButton {
                            objectName: "checkAgain"
                            text: "Check Again"
                            onClicked: fix.checkAgain()
                        }
                    }
                    StaticText {
                        Layout.fillWidth: true
                        visible: !fix.solved
                        text: fix.signInHint
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.fontPoints(10)
                    }
                    HelpText {
                        objectName: "signInNote"
                        visible: !fix.solved && text !== ""
                        text: fix.signInNote
                    }
                }

                MixupFixStep {
                    Layout.fillWidth: true
                    number: 2
                    stepState: fix.stepStates[1]
                    title: fix.stepTitles[1]

                    MixupFixStatusLine {
                        objectName: "movedStatus"
                        Layout.fillWidth: true
                        visible: fix.moved
                        symbol: "checkmark.circle.fill"
                        tint: Theme.statusGreen
                        text: fix.movedText
                    }
                    StaticText {
                        Layout.fillWidth: true
                        visible: !fix.moved
                        text: fix.moveExplanation
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.fontPoints(10.5)
                    }
                    SoftButton {
                        objectName: "moveAccount"
                        // A long name wraps inside the step.
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        visible: !fix.moved
                        enabled: fix.solved
                        prominent: true
                        text: fix.moveTitle
                        onClicked: fix.moveAccount()
                    }
                }

                MixupFixStep {
                    Layout.fillWidth: true
                    number: 3
                    last: true
                    stepState: fix.stepStates[2]
                    title: fix.stepTitles[2]

                    StaticText {
                        Layout.fillWidth: true
                        text: fix.defaultProfileExplanation
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.fontPoints(10.5)
                    }
                    SoftButton {
                        objectName: "signInDefault"
                        // A long address wraps inside the step.
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        symbol: "terminal"
                        text: fix.signInDefaultTitle
                        onClicked: fix.signInDefaultProfile()
                    }
                    HelpText {
                        objectName: "defaultSignInNote"
                        visible: text !== ""
                        text: fix.defaultSignInNote
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            SoftButton {
                objectName: "closeWizard"
                prominent: fix.moved
                text: fix.closeTitle
                onClicked: fix.closeWizard()
            }
        }
    }
}
