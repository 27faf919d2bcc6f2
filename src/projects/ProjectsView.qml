import QtQuick
import QtQuick.Layouts
import Quotaring

// The projects page: which Claude account each project folder uses in the
// editors, the outcome of the last choice, and the footer to add folders.
// Reloads the lists each time it comes on screen.
ColumnLayout {
    id: view

    property QtObject accountStore
    property QtObject projectStore
    // Told of the menus open inside the dock; none outside it.
    property DockNavigation dock

    spacing: 10

    ProjectsViewModel {
        id: viewModel
        store: view.accountStore
        projects: view.projectStore
    }

    WhenShown {
        item: view
        onShown: viewModel.reload()
    }
    // Made ahead, hidden: the folders are read now too, so that its rows are
    // there in its first frame.
    Component.onCompleted: {
        if (!view.visible)
            viewModel.reload()
    }

    StaticText {
        objectName: "intro"
        Layout.fillWidth: true
        text: "Choose which Claude account each project uses in Cursor and VS Code \u2014 for the editor's built-in terminal."
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
    }

    StaticText {
        objectName: "noAccountsHint"
        Layout.fillWidth: true
        visible: viewModel.mainArea === ProjectsViewModel.NoAccountsHint
        text: "Add your accounts first: click a ring or + in the dock."
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(11)
    }

    ColumnLayout {
        objectName: "emptyState"
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        visible: viewModel.mainArea === ProjectsViewModel.EmptyState
        spacing: 8

        Item {
            Layout.fillWidth: true
            implicitHeight: indicator.implicitHeight
            visible: viewModel.isLoading

            Spinner {
                id: indicator
                objectName: "loadingIndicator"
                anchors.centerIn: parent
            }
        }
        SymbolIcon {
            Layout.fillWidth: true
            visible: !viewModel.isLoading
            name: "folder.badge.plus"
            size: 28
            font.weight: Font.Light
            color: Theme.secondary
        }
        StaticText {
            objectName: "noProjects"
            Layout.fillWidth: true
            visible: !viewModel.isLoading
            text: "No projects yet"
            horizontalAlignment: Text.AlignHCenter
            color: Theme.primary
            font.pointSize: Theme.fontPoints(12)
            font.weight: Font.Medium
        }
    }

    // The rows of both sections in one list that makes only the rows in
    // sight, each drawing its band of its section's card. No taller than its
    // rows, so the footer follows the last one.
    Item {
        objectName: "projectList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(viewModel.listHeight, list.contentHeight)
        visible: viewModel.mainArea === ProjectsViewModel.Sections

        FocusEntry {
            id: entryBefore
            onEntered: reason => view.focusRow(0, false, reason)
        }
        ListView {
            id: list
            objectName: "projectRows"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Arrow keys are the dock's, as around any other control.
            keyNavigationEnabled: false
            // A row or two past each edge: Tab finds the next row made.
            cacheBuffer: 100
            model: viewModel.rows
            delegate: ProjectEntry {
                width: list.width
                pinnedCount: viewModel.pinnedCount
                count: list.count
                onPickerRequested: source => view.showPicker(row, source)
                onMenuRequested: source => view.showMenu(row, source)
                onStepOut: forward => view.stepOut(index, forward)
            }

            // Lets go at once of the delegates of rows that went: the rows are deleted next.
            Connections {
                target: viewModel
                function onRowsChanged() { list.forceLayout() }
            }
            // The row with the focus is the current one: it stays made while it scrolls out of sight.
            FocusReveal {
                view: list
                content: list.contentItem
                onEntered: child => list.currentIndex = child.index
            }
            ScrollIndicator {
                view: list
            }
        }
        FocusEntry {
            id: entryAfter
            onEntered: reason => view.focusRow(list.count - 1, true, reason)
        }
    }

    RowLayout {
        objectName: "banner"
        Layout.fillWidth: true
        visible: viewModel.showsBanner
        spacing: 5

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: viewModel.bannerIsError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            size: 10.5
            color: bannerText.color
        }
        StaticText {
            id: bannerText
            objectName: "bannerText"
            Layout.fillWidth: true
            text: viewModel.bannerText
            wrapMode: Text.Wrap
            color: viewModel.bannerIsError ? Theme.statusRed : Theme.statusGreen
            font.pointSize: Theme.fontPoints(10.5)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        SoftButton {
            objectName: "addFolder"
            Layout.alignment: Qt.AlignVCenter
            text: "Add Folder\u2026"
            symbol: "plus"
            onClicked: viewModel.addFolders()
        }
        // Fills the flexible space; wraps where the bubble is too narrow for one line.
        StaticText {
            objectName: "footerNote"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: "Reload a Cursor window after switching"
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            color: Theme.tertiary
            font.pointSize: Theme.fontPoints(10)
        }
    }

    // Focuses a row's first or last control, making the row if it is out of sight.
    function focusRow(index, last, reason) {
        if (!list.itemAtIndex(index))
            list.positionViewAtIndex(index, ListView.Contain)
        const entry = list.itemAtIndex(index)
        if (entry)
            entry.focusControl(last, reason)
    }

    function stepOut(index, forward) {
        const next = forward ? index + 1 : index - 1
        if (next < 0)
            leaveList(entryBefore, false)
        else if (next >= list.count)
            leaveList(entryAfter, true)
        else
            focusRow(next, !forward, forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    function leaveList(entry, forward) {
        const next = entry.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    function showPicker(row, source) {
        picker.row = row
        picker.items = row.pickerItems
        picker.show(source)
    }

    function showMenu(row, source) {
        openMenu.row = row
        openMenu.items = row.menuItems()
        openMenu.show(source)
    }

    PullDownMenu {
        id: picker
        objectName: "accountPicker"

        property ProjectRowModel row

        title: "Account"
        area: view
        checkable: true
        onChosen: index => row.setSelection(items[index].tag)
        onOpenedChanged: if (view.dock) view.dock.reportPopup(picker, opened)
    }
    PullDownMenu {
        id: openMenu
        objectName: "openMenu"

        property ProjectRowModel row

        title: "Open project"
        area: view
        onChosen: index => row.trigger(items[index].action)
        onOpenedChanged: if (view.dock) view.dock.reportPopup(openMenu, opened)
    }
}
