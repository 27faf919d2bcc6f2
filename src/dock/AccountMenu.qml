import QtQuick
import QtQuick.Templates as T
import Quotaring

// The account card's menu of account actions, drawn as a dark system menu.
// It opens with the keyboard's focus on its first item, highlighted, so that
// a screen reader says it however the menu was opened; the focus goes back to
// the button it belongs to when it closes.
T.Menu {
    id: menu

    required property AccountBubbleModel bubble
    property bool fromKeyboard: false

    onAboutToShow: fromKeyboard = parent.visualFocus
    onOpened: {
        currentIndex = 0
        itemAt(0).forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    onClosed: parent.forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)

    padding: 5
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    delegate: AccountMenuItem {}

    contentItem: ListView {
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, menu.contentModel.get(i).implicitWidth)
            return widest
        }
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.17, 0.17, 0.18, 1)
        border.width: 0.5
        border.color: Theme.faded(Theme.primary, 0.14)
    }

    AccountMenuItem {
        text: "Open Claude Code"
        onTriggered: menu.bubble.openClaudeCode()
    }
    AccountMenuItem {
        text: "Open Claude Code in Folder\u2026"
        // The chooser waits in its own loop; the menu must be gone before it shows.
        onTriggered: {
            menu.close()
            menu.bubble.openClaudeCodeInFolder()
        }
    }
    AccountMenuItem {
        text: "Open " + menu.bubble.chatSiteName
        onTriggered: menu.bubble.openChat()
    }
    AccountMenuItem {
        text: "Copy Terminal Command"
        onTriggered: menu.bubble.copyTerminalCommand()
    }
    T.MenuSeparator {
        topPadding: 5
        bottomPadding: 5
        leftPadding: 8
        rightPadding: 8
        implicitHeight: topPadding + bottomPadding + 1
        contentItem: Rectangle {
            implicitHeight: 1
            color: Theme.faded(Theme.primary, 0.12)
        }
    }
    AccountMenuItem {
        text: "Edit Account\u2026"
        onTriggered: menu.bubble.editAccount()
    }
}
