import QtQuick
import QtQuick.Layouts
import Quotaring

// One usage limit: its title and reset countdown, a bar and the used text.
// Tab stops at it, and screen readers hear the title and the figures: as a
// bar, whose description Orca reads (a label's it leaves out), and with the
// figures as the description, which may change while it has the focus.
ReadingStop {
    id: section

    required property UsageSectionModel usage

    Accessible.role: Accessible.ProgressBar
    Accessible.name: usage.title
    Accessible.description: usage.spokenText

    Binding {
        target: section.usage
        property: "shown"
        value: section.visible && section.Window.window !== null && section.Window.window.visible
    }

    contentItem: ColumnLayout {
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            // Read as the section's name.
            StaticText {
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
                text: section.usage.title
                color: Theme.primary
                font.pointSize: Theme.fontPoints(11.5)
                font.weight: Font.Medium
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 6
            }
            StaticText {
                objectName: "resetText"
                Layout.alignment: Qt.AlignBaseline
                visible: section.usage.showsReset
                text: section.usage.resetText
                color: Theme.secondary
                font.family: Theme.digitFamily
                font.pointSize: Theme.fontPoints(10)
            }
        }
        UsageBar {
            Layout.fillWidth: true
            fraction: section.usage.fraction
            color: section.usage.color
        }
        // One line within the card, whatever the figure.
        StaticText {
            objectName: "usedText"
            Layout.fillWidth: true
            elide: Text.ElideRight
            maximumLineCount: 1
            text: section.usage.usedText
            color: Theme.secondary
            font.family: Theme.digitFamily
            font.pointSize: Theme.fontPoints(10.5)
        }
    }
}
