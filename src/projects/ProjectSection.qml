import QtQuick
import QtQuick.Layouts
import Quotaring

// A titled card of project rows, a thin divider between two rows.
ColumnLayout {
    id: section

    property string title
    property ObjectListModel rows
    signal pickerRequested(ProjectRowModel row, Item source)
    signal menuRequested(ProjectRowModel row, Item source)

    spacing: 6

    SectionTitle {
        Layout.leftMargin: 2
        text: section.title
    }

    CardBackground {
        Layout.fillWidth: true
        implicitHeight: list.implicitHeight

        ColumnLayout {
            id: list
            x: 11
            width: parent.width - 22
            spacing: 0

            Repeater {
                model: section.rows

                ColumnLayout {
                    id: entry

                    required property ProjectRowModel row
                    required property int index

                    Layout.fillWidth: true
                    spacing: 0

                    ProjectRow {
                        Layout.fillWidth: true
                        row: entry.row
                        onPickerRequested: source => section.pickerRequested(entry.row, source)
                        onMenuRequested: source => section.menuRequested(entry.row, source)
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        visible: entry.index < section.rows.count - 1
                        opacity: 0.5
                        color: Theme.faded(Theme.primary, 0.14)
                    }
                }
            }
        }
    }
}
