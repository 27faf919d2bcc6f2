import QtQuick
import QtQuick.Layouts
import Quotaring

// The settings screen's account rows. Only the rows in sight of the page's
// scroll are made (every row without one), and Tab still walks through every
// row in order, making the next one as it comes.
Item {
    id: rows

    required property ObjectListModel model
    // The page's scroll; none shows every row.
    property Flickable viewport: null
    signal edit(string id)

    // The part of this item the viewport shows, in this item's coordinates.
    readonly property real shownTop: {
        if (!viewport)
            return 0
        // Also again when the page above moves or the scroll's content changes size.
        viewport.contentHeight, y
        // Scrolled past, the list keeps its last row, so it still knows the rows' height.
        const top = viewport.contentY - rows.mapToItem(viewport.contentItem, 0, 0).y
        return Math.max(0, Math.min(top, height - 1))
    }
    readonly property real shownBottom: {
        if (!viewport)
            return height
        viewport.contentHeight, y
        const bottom = viewport.contentY + viewport.height - rows.mapToItem(viewport.contentItem, 0, 0).y
        return Math.min(height, Math.max(shownTop + 1, bottom))
    }

    visible: list.count > 0
    implicitHeight: list.contentHeight

    FocusEntry {
        id: entryBefore
        onEntered: reason => rows.enter(0, false, reason)
    }
    ListView {
        id: list
        objectName: "accountRows"
        y: rows.shownTop
        width: rows.width
        height: Math.max(1, rows.shownBottom - rows.shownTop)
        contentY: originY + rows.shownTop
        interactive: false
        keyNavigationEnabled: false
        // A row or two past each edge of the page's view.
        cacheBuffer: 100
        spacing: 9
        model: rows.model
        delegate: RowLayout {
            id: entry

            required property SettingsAccountRow row
            required property int index

            function focusEdit(reason) {
                editButton.forceActiveFocus(reason)
            }

            objectName: "accountRow"
            width: list.width
            spacing: 8

            BadgeView {
                text: entry.row.badge
                color: entry.row.color
                size: 26
            }
            // Name and folder both start at the leading edge, whatever the
            // direction of the name's own script.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1

                SingleLine {
                    objectName: "accountName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: entry.row.name
                    color: Theme.primary
                    font.pointSize: Theme.fontPoints(12)
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                StaticText {
                    objectName: "accountCaption"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: entry.row.caption
                    color: Theme.secondary
                    font.pointSize: Theme.fontPoints(10.5)
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
            }
            SoftButton {
                id: editButton
                objectName: "editAccount"
                text: "Edit"
                Accessible.name: "Edit " + entry.row.name
                onClicked: rows.edit(entry.row.id)
                Keys.onTabPressed: rows.step(entry.index, true)
                Keys.onBacktabPressed: rows.step(entry.index, false)
                // The list's current row is never let go of: the focus stays
                // on it while the page scrolls it far away.
                onActiveFocusChanged: if (activeFocus) list.currentIndex = entry.index
            }
        }

        // Lets go at once of the delegates of rows that went: the rows are deleted next.
        Connections {
            target: rows.model
            function onRowsDropped() { list.forceLayout() }
        }
    }
    FocusEntry {
        id: entryAfter
        onEntered: reason => rows.enter(list.count - 1, true, reason)
    }

    function enter(index, forward, reason) {
        if (list.count === 0)
            leave(forward ? entryAfter : entryBefore, forward)
        else
            focusRow(index, reason)
    }

    function step(index, forward) {
        const next = forward ? index + 1 : index - 1
        if (next < 0)
            leave(entryBefore, false)
        else if (next >= list.count)
            leave(entryAfter, true)
        else
            focusRow(next, forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    function leave(entry, forward) {
        const next = entry.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // Scrolls the page to a row not made yet, so the list makes it, then focuses it.
    function focusRow(index, reason) {
        if (!list.itemAtIndex(index) && viewport) {
            const pitch = (list.contentHeight + list.spacing) / list.count
            const top = rows.mapToItem(viewport.contentItem, 0, 0).y + index * pitch
            viewport.contentY = Math.max(0, Math.min(top, viewport.contentHeight - viewport.height))
            list.forceLayout()
        }
        const entry = list.itemAtIndex(index)
        if (entry)
            entry.focusEdit(reason)
    }
}
