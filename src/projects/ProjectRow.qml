import QtQuick
import QtQuick.Layouts
import Quotaring

// One project folder: its account's badge, name and path, the account picker
// and the open menu. The menus themselves belong to the page.
Item {
    id: rowView

    required property ProjectRowModel row
    signal pickerRequested(Item source)
    signal menuRequested(Item source)
    // Tab left the last control, or Shift+Tab the first: the list moves the
    // focus on, also to rows it has not made yet.
    signal stepOut(bool forward)

    // The marks come first, in reading order; the open menu is always last.
    readonly property Item firstControl: branch.visible ? branch : unreadable.visible ? unreadable : picker

    function focusControl(last, reason) {
        (last ? openButton : firstControl).forceActiveFocus(reason)
    }

    // Shift+Tab leaves the row from its first control only.
    function stepBack(control, event) {
        if (control === firstControl)
            stepOut(false)
        else
            event.accepted = false
    }

    implicitHeight: layout.implicitHeight + 14

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 9

        Item {
            objectName: "avatar"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: rowView.row.hasCurrentAccount ? 24 : 22
            implicitHeight: implicitWidth

            BadgeView {
                objectName: "avatarBadge"
                visible: rowView.row.hasCurrentAccount
                text: rowView.row.badge
                color: rowView.row.color
                size: 24
            }
            SymbolIcon {
                objectName: "avatarFolder"
                anchors.fill: parent
                visible: !rowView.row.hasCurrentAccount
                name: "folder.fill"
                size: 13
                color: Theme.secondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1

            // The name gives way to the branch symbol, which follows it.
            Item {
                Layout.fillWidth: true
                implicitHeight: name.implicitHeight

                StaticText {
                    id: name
                    objectName: "name"
                    width: Math.min(implicitWidth, parent.width - (branch.visible ? branch.width + 4 : 0))
                    text: rowView.row.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(12)
                    font.weight: Font.Medium
                }
                HelpMark {
                    id: branch
                    objectName: "trackedInGit"
                    x: name.width + 4
                    anchors.verticalCenter: name.verticalCenter
                    visible: rowView.row.trackedInGit
                    symbol: "arrow.triangle.branch"
                    size: 9
                    color: Theme.orange
                    label: "Shared in git"
                    help: "This project's .vscode/settings.json is shared in git \u2014 switching accounts will show up as a change there."
                    Keys.onBacktabPressed: event => rowView.stepBack(branch, event)
                }
            }
            StaticText {
                objectName: "path"
                Layout.fillWidth: true
                text: rowView.row.shownPath
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Theme.secondary
                font.pointSize: Theme.fontPoints(10.5)
            }
        }

        Item {
            Layout.preferredWidth: 4
        }

        HelpMark {
            id: unreadable
            objectName: "unreadable"
            Layout.alignment: Qt.AlignVCenter
            visible: rowView.row.unreadable
            symbol: "exclamationmark.triangle"
            size: 13
            color: Theme.orange
            label: "Warning"
            help: "Its .vscode/settings.json couldn't be read safely. Use the switcher inside Cursor for this one."
            Keys.onBacktabPressed: event => rowView.stepBack(unreadable, event)
        }
        BasicButton {
            id: picker
            objectName: "pickerButton"
            text: rowView.row.pickerLabel
            Accessible.name: "Account for " + rowView.row.name + ": " + text
            focusRadius: height / 2 + 3
            Layout.alignment: Qt.AlignVCenter
            visible: !rowView.row.unreadable
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: rowView.pickerRequested(picker)
            Keys.onBacktabPressed: event => rowView.stepBack(picker, event)

            contentItem: Row {
                spacing: 4

                Text {
                    objectName: "pickerLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: picker.text
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(10.5)
                    font.weight: Font.DemiBold
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.up.chevron.down"
                    size: 7.5
                    font.weight: Font.Bold
                    color: Theme.primary
                }
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.faded(Theme.primary, 0.09)
            }
        }
        BasicButton {
            id: openButton
            objectName: "openMenuButton"
            text: "Open project"
            Accessible.name: "Open " + rowView.row.name
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 20
            implicitHeight: 20
            onClicked: rowView.menuRequested(openButton)
            Keys.onTabPressed: rowView.stepOut(true)

            contentItem: SymbolIcon {
                name: "arrow.up.forward.app"
                size: 13
                color: openButton.down ? Theme.secondary : Theme.primary
            }

            HelpTag {
                text: openButton.text
            }
        }
    }
}
