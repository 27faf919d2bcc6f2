import QtQuick
import QtQuick.Layouts
import Quotaring

// The settings' morning greeting: "Start of day" with the send time, the
// message, the accounts, a manual send and the wake; then "Location".
ColumnLayout {
    id: section

    property QtObject store
    property QtObject day
    property alias redrawInterval: greeting.redrawInterval
    // The page's scroll, if any: the account chips are made as they come near it.
    property Flickable viewport: null

    spacing: 14

    DayStartSectionModel {
        id: greeting
        day: section.day
        store: section.store
        inView: section.Window.window !== null && section.Window.window.visible
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Start of day"

        CheckToggle {
            objectName: "greetingToggle"
            text: "Say good morning to Claude"
            checked: greeting.enabled
            onClicked: greeting.enabled = !checked
        }
        StaticText {
            Layout.fillWidth: true
            text: "Starts your 5-hour session before work, so it resets around lunch instead of mid-afternoon."
            color: Theme.secondary
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }

        RowLayout {
            objectName: "sendAtRow"
            Layout.fillWidth: true
            visible: greeting.enabled
            spacing: 8

            StaticText {
                text: "Send at"
                color: Theme.primary
                font.pointSize: Theme.fontPoints(11.5)
            }
            TimeField {
                objectName: "sendTime"
                Accessible.name: "Send at"
                time: greeting.sendTimeText
                onPicked: text => greeting.pickTime(text)
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 4
            }
            CheckToggle {
                objectName: "weekdaysToggle"
                text: "Weekdays only"
                font.pointSize: Theme.fontPoints(11.5)
                checked: greeting.weekdaysOnly
                onClicked: greeting.weekdaysOnly = !checked
            }
        }
        Row {
            objectName: "helloPreview"
            visible: greeting.enabled
            spacing: 5

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "sunrise.fill"
                size: 11
                color: Theme.statusOrange
            }
            StaticText {
                objectName: "helloPreviewText"
                anchors.verticalCenter: parent.verticalCenter
                text: greeting.helloPreview
                color: Theme.primary
                font.family: Theme.digitFamily
                font.pointSize: Theme.fontPoints(11)
                font.weight: Font.Medium
            }
        }
        LabeledField {
            Layout.fillWidth: true
            visible: greeting.enabled
            label: "Message"

            RoundedTextField {
                objectName: "messageField"
                Accessible.name: "Message"
                Layout.fillWidth: true
                placeholderText: "Good morning Claude"
                text: greeting.message
                onTextEdited: greeting.message = text
            }
        }
        LabeledField {
            objectName: "accountsField"
            Layout.fillWidth: true
            visible: greeting.enabled && greeting.showsAccounts
            label: "Accounts"

            GreetingChips {
                Layout.fillWidth: true
                accounts: greeting.accounts
                viewport: section.viewport
                onToggled: id => greeting.toggleAccount(id)
            }
        }
        RowLayout {
            objectName: "sendRow"
            Layout.fillWidth: true
            visible: greeting.enabled
            spacing: 8

            SoftButton {
                objectName: "sendNow"
                text: "Send now"
                symbol: "paperplane"
                enabled: !greeting.isSending
                onClicked: greeting.sendNow()
            }
            Spinner {
                objectName: "sendingSpinner"
                visible: greeting.isSending
            }
            StaticText {
                objectName: "sendingText"
                visible: greeting.isSending
                text: "Saying hello\u2026"
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
            }
            StaticText {
                objectName: "lastRunLine"
                Layout.fillWidth: true
                visible: !greeting.isSending && greeting.lastRunLine !== ""
                text: greeting.lastRunLine
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Rectangle {
            Layout.fillWidth: true
            visible: greeting.enabled
            implicitHeight: 1
            opacity: 0.4
            color: Theme.faded(Theme.primary, 0.2)
        }
        WakeRow {
            objectName: "wakeRow"
            Layout.fillWidth: true
            visible: greeting.enabled
            day: section.day
        }
        StaticText {
            objectName: "footnote"
            Layout.fillWidth: true
            visible: greeting.enabled
            text: greeting.footnote
            // Tertiary: a step smaller than the explanations, as its colour is nearly theirs.
            color: Theme.tertiary
            font.pointSize: Theme.fontPoints(10)
            wrapMode: Text.Wrap
        }

        RowLayout {
            objectName: "stopWakingRow"
            Layout.fillWidth: true
            visible: greeting.showsStopWaking
            spacing: 8

            StaticText {
                Layout.fillWidth: true
                text: "Your computer still wakes up each morning for this."
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
                wrapMode: Text.Wrap
            }
            Item {
                Layout.preferredWidth: 4
            }
            SoftButton {
                objectName: "stopWaking"
                text: "Stop Waking"
                onClicked: greeting.stopWaking()
            }
        }
    }

    SectionBox {
        Layout.fillWidth: true
        title: "Location"

        CheckToggle {
            objectName: "locationToggle"
            text: "Show my location & local time"
            checked: greeting.showLocation
            onClicked: greeting.showLocation = !checked
        }
        StaticText {
            objectName: "locationText"
            Layout.fillWidth: true
            text: greeting.locationText
            color: Theme.secondary
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
    }
}
