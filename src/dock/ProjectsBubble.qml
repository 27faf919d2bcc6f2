import QtQuick
import QtQuick.Layouts
import Quotaring

// The main page while the Projects tool is chosen: its header over the
// projects list.
ColumnLayout {
    id: bubble

    property QtObject accountStore
    property QtObject projectStore
    property DockNavigation dock

    spacing: 12

    RowLayout {
        spacing: 8

        GradientSymbol {
            Layout.alignment: Qt.AlignVCenter
            name: "folder.fill"
            size: 16
            startColor: Theme.brandStart
            endColor: Theme.brandEnd
        }
        StaticText {
            Layout.alignment: Qt.AlignVCenter
            Accessible.role: Accessible.Heading
            text: "Projects"
            color: Theme.primary
            font.pointSize: Theme.fontPoints(13)
            font.weight: Font.DemiBold
        }
    }

    ProjectsView {
        objectName: "projectsView"
        Layout.fillWidth: true
        accountStore: bubble.accountStore
        projectStore: bubble.projectStore
        dock: bubble.dock
    }
}
