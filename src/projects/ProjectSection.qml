import QtQuick
import QtQuick.Layouts
import Quotaring

// A titled card of project rows, a thin divider between two rows.
ColumnLayout {
    id: section

    property string title
    property var rows: []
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

                    required property ProjectRowModel modelData

                    Layout.fillWidth: true
                    spacing: 0

                    ProjectRow {
                        Layout.fillWidth: true
                        row: entry.modelData
                        onPickerRequested: source => section.pickerRequested(entry.modelData, source)
                        onMenuRequested: source => section.menuRequested(entry.modelData, source)
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        visible: entry.modelData.path !== section.rows[section.rows.length - 1].path
                        opacity: 0.5
                        color: Theme.faded(Theme.primary, 0.14)
                    }
                }
            }
        }
    }
}
