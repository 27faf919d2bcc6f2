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
        id: model
        store: view.accountStore
        projects: view.projectStore
    }

    WhenShown {
        item: view
        onShown: model.reload()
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
        visible: model.mainArea === ProjectsViewModel.NoAccountsHint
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
        visible: model.mainArea === ProjectsViewModel.EmptyState
        spacing: 8

        Item {
            Layout.fillWidth: true
            implicitHeight: indicator.implicitHeight
            visible: model.isLoading

            Spinner {
                id: indicator
                objectName: "loadingIndicator"
                anchors.centerIn: parent
            }
        }
        SymbolIcon {
            Layout.fillWidth: true
            visible: !model.isLoading
            name: "folder.badge.plus"
            size: 28
            font.weight: Font.Light
            color: Theme.secondary
        }
        StaticText {
            objectName: "noProjects"
            Layout.fillWidth: true
            visible: !model.isLoading
            text: "No projects yet"
            horizontalAlignment: Text.AlignHCenter
            color: Theme.primary
            font.pointSize: Theme.fontPoints(12)
            font.weight: Font.Medium
        }
    }

    CappedScroll {
        id: scroll
        objectName: "projectList"
        Layout.fillWidth: true
        Layout.preferredHeight: model.listHeight
        visible: model.mainArea === ProjectsViewModel.Sections
        maxHeight: model.listHeight
        height: model.listHeight

        ColumnLayout {
            width: scroll.width
            spacing: 12

            ProjectSection {
                objectName: "pinnedSection"
                Layout.fillWidth: true
                visible: rows.count > 0
                title: "Your projects"
                rows: model.pinnedRows
                onPickerRequested: (row, source) => view.showPicker(row, source)
                onMenuRequested: (row, source) => view.showMenu(row, source)
            }
            ProjectSection {
                objectName: "recentSection"
                Layout.fillWidth: true
                visible: rows.count > 0
                title: "Recent in Cursor / VS Code"
                rows: model.recentRows
                onPickerRequested: (row, source) => view.showPicker(row, source)
                onMenuRequested: (row, source) => view.showMenu(row, source)
            }
        }
    }

    RowLayout {
        objectName: "banner"
        Layout.fillWidth: true
        visible: model.showsBanner
        spacing: 5

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: model.bannerIsError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            size: 10.5
            color: bannerText.color
        }
        StaticText {
            id: bannerText
            objectName: "bannerText"
            Layout.fillWidth: true
            text: model.bannerText
            wrapMode: Text.Wrap
            color: model.bannerIsError ? Theme.statusRed : Theme.statusGreen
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
            onClicked: model.addFolders()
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

        area: view
        checkable: true
        onChosen: index => row.setSelection(items[index].tag)
        onOpenedChanged: if (view.dock) view.dock.reportPopup(picker, opened)
    }
    PullDownMenu {
        id: openMenu
        objectName: "openMenu"

        property ProjectRowModel row

        area: view
        onChosen: index => row.trigger(items[index].action)
        onOpenedChanged: if (view.dock) view.dock.reportPopup(openMenu, opened)
    }
}
