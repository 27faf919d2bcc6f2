import QtQuick
import QtQuick.Layouts
import Quotaring

// The account card: who the account is, its warnings, the usage of the last
// reading, the launch buttons and the refresh line.
ColumnLayout {
    id: card

    required property QtObject store
    required property DockNavigation dock
    required property string accountId
    property QtObject dayStart
    readonly property string accountName: bubble.name

    spacing: 12

    AccountBubbleModel {
        id: bubble
        store: card.store
        dock: card.dock
        accountId: card.accountId
        inView: card.Window.window !== null && card.Window.window.visible
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        BadgeView {
            text: bubble.badge
            color: bubble.color
            size: 28
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                id: nameRow
                Layout.fillWidth: true
                spacing: 6

                StaticText {
                    objectName: "name"
                    // The whole name while it fits beside the plan, else cut at the end:
                    // it grows no wider than its text and alone gives way. The text's
                    // width is fractional and the layout hands out whole pixels.
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    // Starts above the address, whatever the direction of its script.
                    horizontalAlignment: Text.AlignLeft
                    text: bubble.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(13)
                    font.weight: Font.DemiBold
                }
                Pill {
                    id: plan
                    objectName: "plan"
                    Layout.minimumWidth: implicitWidth
                    visible: bubble.plan !== ""
                    text: bubble.plan
                    color: Theme.accent
                    icon: "sparkle"
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            StaticText {
                objectName: "subtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: bubble.subtitle
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
            }
        }
        Item {
            Layout.preferredWidth: 4
        }
        BasicButton {
            id: menuButton
            objectName: "accountMenuButton"
            text: "Account menu"
            implicitWidth: 22
            implicitHeight: 22
            focusRadius: 14
            onClicked: menu.open()

            background: Rectangle {
                radius: width / 2
                color: Theme.faded(Theme.primary, menuButton.down ? 0.14 : 0.08)
            }
            contentItem: SymbolIcon {
                name: "ellipsis"
                size: 12
                color: Theme.primary
            }

            AccountMenu {
                id: menu
                objectName: "accountMenu"
                bubble: bubble
                onOpenedChanged: if (card.dock) card.dock.reportPopup(menu, opened)
                x: menuButton.width - width
                y: menuButton.height + 4
            }
        }
    }

    LabelMismatchBanner {
        objectName: "labelMismatchBanner"
        Layout.fillWidth: true
        visible: bubble.showsLabelMismatch
        store: card.store
        dock: card.dock
        accountId: card.accountId
    }
    StatusBanner {
        objectName: "statusBanner"
        Layout.fillWidth: true
        store: card.store
        accountId: card.accountId
    }

    Repeater {
        model: bubble.sections

        UsageSection {
            required property UsageSectionModel row
            Layout.fillWidth: true
            usage: row
        }
    }
    Item {
        objectName: "loadingRow"
        Layout.fillWidth: true
        Layout.minimumHeight: 70
        visible: bubble.showsLoadingRow

        ReadingStop {
            anchors.centerIn: parent
            Accessible.name: fetching.text

            contentItem: Row {
                spacing: 8

                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                }
                StaticText {
                    id: fetching
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.ignored: true
                    text: "Fetching real usage\u2026"
                    color: Theme.secondary
                    font.pointSize: Theme.fontPoints(11)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        SoftButton {
            objectName: "openClaudeCode"
            text: "Claude Code"
            symbol: "terminal"
            onClicked: bubble.openClaudeCode()
        }
        SoftButton {
            objectName: "openChat"
            text: bubble.chatSiteName
            symbol: "safari"
            onClicked: bubble.openChat()
        }
        Item {
            Layout.fillWidth: true
        }
    }
    HelpText {
        objectName: "launchNote"
        visible: text !== ""
        text: bubble.launchNote
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        opacity: 0.4
        color: Theme.faded(Theme.primary, 0.2)
    }
    DayStrip {
        objectName: "dayStrip"
        Layout.fillWidth: true
        day: card.dayStart
    }
    RefreshFooter {
        Layout.fillWidth: true
        store: card.store
        accountId: card.accountId
    }
}
