import QtQuick
import QtQuick.Layouts
import Quotaring

// One row of the projects list as its section's card shows it: the
// section's title over its first row, the row's band of the card, and a thin
// divider to the next row.
ColumnLayout {
    id: entry

    required property ProjectRowModel row
    required property int index
    // The list's rows: the pinned folders' first, then the recent ones'.
    property int pinnedCount
    property int count
    readonly property bool pinned: index < pinnedCount
    readonly property bool first: index === 0 || index === pinnedCount
    readonly property bool last: index === pinnedCount - 1 || index === count - 1
    signal pickerRequested(Item source)
    signal menuRequested(Item source)
    // Tab left the row's last control, or Shift+Tab its first.
    signal stepOut(bool forward)

    function focusControl(last, reason) {
        rowView.focusControl(last, reason)
    }

    spacing: 0

    SectionTitle {
        objectName: !entry.first ? "" : entry.pinned ? "pinnedSection" : "recentSection"
        // Space from the section above.
        Layout.topMargin: entry.index > 0 ? 12 : 0
        Layout.bottomMargin: 6
        Layout.leftMargin: 2
        visible: entry.first
        text: entry.pinned ? "Your projects" : "Recent in Cursor / VS Code"
    }
    CardBackground {
        Layout.fillWidth: true
        implicitHeight: rowView.implicitHeight + (divider.visible ? divider.height : 0)
        openTop: !entry.first
        openBottom: !entry.last

        ProjectRow {
            id: rowView
            x: 11
            width: parent.width - 22
            height: implicitHeight
            row: entry.row
            onPickerRequested: source => entry.pickerRequested(source)
            onMenuRequested: source => entry.menuRequested(source)
            onStepOut: forward => entry.stepOut(forward)
        }
        Rectangle {
            id: divider
            x: 11
            y: rowView.height
            width: parent.width - 22
            height: 1
            visible: !entry.last
            opacity: 0.5
            color: Theme.faded(Theme.primary, 0.14)
        }
    }
}
