import QtQuick
import QtQuick.Layouts
import Quotaring

// A labelled pop-up button whose menu is drawn inside the dock, above the
// button. Escape with the menu open is the dock's: it closes only the menu.
// The menu opens on the chosen item, highlighted, and takes the keyboard: the
// arrow keys move, Space and Return choose, and the focus goes back to the
// button. Screen readers announce the label as it opens, and its chosen
// item as checked.
RowLayout {
    id: picker

    property string label
    // Items of {title, value}.
    property var options: []
    property string value
    property string valueTitle
    // Told of the menu's opening and closing.
    property DockNavigation dock
    readonly property bool menuOpen: popup.opened
    signal picked(string value)

    spacing: 8

    StaticText {
        text: picker.label
        color: Theme.primary
        font.pointSize: Theme.fontPoints(12)
    }

    BasicButton {
        id: button
        objectName: "pickerButton"
        Accessible.name: picker.label + ": " + text
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        leftPadding: 8
        rightPadding: 6
        topPadding: 3
        bottomPadding: 3
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        font.pointSize: Theme.fontPoints(12)
        text: picker.valueTitle
        onClicked: popup.open()

        contentItem: RowLayout {
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: button.text
                font: button.font
                color: Theme.primary
                elide: Text.ElideRight
            }
            SymbolIcon {
                name: "chevron.up.chevron.down"
                size: 11
                color: Theme.secondary
            }
        }

        background: Rectangle {
            radius: 5
            color: Theme.faded(Theme.primary, button.down || popup.opened ? 0.24 : 0.16)
            border.width: 0.5
            border.color: Theme.faded(Theme.primary, 0.12)
        }

        TitledPopup {
            id: popup
            objectName: "pickerMenu"
            onOpenedChanged: if (picker.dock) picker.dock.reportPopup(popup, opened)
            y: -height - 4
            // Never past the form's right edge, nor wider than the form: long titles shorten.
            x: Math.min(0, picker.width - button.x - width)
            padding: 5
            focus: true
            title: picker.label
            property bool fromKeyboard: false
            onAboutToShow: fromKeyboard = button.visualFocus
            onOpened: {
                let current = 0
                for (let i = 0; i < rows.count; ++i) {
                    if (rows.itemAt(i).chosen)
                        current = i
                }
                if (rows.count > 0)
                    rows.itemAt(current).forceActiveFocus(Qt.TabFocusReason)
            }
            onClosed: button.forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
            // As wide as the widest title, and at least as wide as the button.
            readonly property real widest: {
                let widest = 0
                for (let i = 0; i < rows.count; ++i)
                    widest = Math.max(widest, rows.itemAt(i) ? rows.itemAt(i).implicitWidth : 0)
                return widest
            }
            implicitWidth: Math.min(picker.width, Math.max(button.width, widest + leftPadding + rightPadding))
            implicitHeight: list.implicitHeight + topPadding + bottomPadding

            contentItem: Column {
                id: list
                Repeater {
                    id: rows
                    model: picker.options
                    delegate: MenuEntry {
                        id: item
                        objectName: "pickerItem"
                        required property int index
                        required property var modelData
                        readonly property bool chosen: modelData.value === picker.value
                        width: popup.availableWidth
                        text: modelData.title
                        choice: true
                        checked: chosen
                        hoverEnabled: true
                        leftPadding: 22
                        rightPadding: 18
                        topPadding: 3
                        bottomPadding: 3
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        font.pointSize: Theme.fontPoints(13)
                        Keys.onUpPressed: rows.itemAt(Math.max(0, index - 1)).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onDownPressed: rows.itemAt(Math.min(rows.count - 1, index + 1)).forceActiveFocus(Qt.TabFocusReason)
                        onClicked: {
                            popup.close()
                            picker.picked(modelData.value)
                        }

                        contentItem: Text {
                            text: item.text
                            font: item.font
                            color: Theme.primary
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            radius: 5
                            color: item.lit ? Theme.fillUnderWhite(Theme.accent) : "transparent"
                            SymbolIcon {
                                x: 6
                                anchors.verticalCenter: parent.verticalCenter
                                visible: item.chosen
                                name: "checkmark"
                                size: 11
                                color: Theme.primary
                            }
                        }
                    }
                }
            }

            background: Rectangle {
                radius: 8
                color: Qt.rgba(0.17, 0.17, 0.18, 1)
                border.width: 0.5
                border.color: Theme.faded(Theme.primary, 0.14)
            }
        }
    }
    // The row takes the form's width, which the menu may use.
    Item {
        Layout.fillWidth: true
    }
}
