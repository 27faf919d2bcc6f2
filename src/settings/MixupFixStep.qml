import QtQuick
import QtQuick.Layouts
import Quotaring

// One step of the fix: its badge with a line down to the next step, its title
// and, unless still pending, its body.
Item {
    id: step

    property int number
    property string stepState // "done", "active" or "pending"
    property string title
    property bool last: false
    default property alias body: bodyColumn.data

    readonly property bool pending: stepState === "pending"

    implicitHeight: content.implicitHeight + (last ? 0 : 14)

    Rectangle {
        id: badge
        objectName: "stepBadge" + step.number
        width: 20
        height: 20
        radius: 10
        color: step.stepState === "done" ? Theme.statusGreen
             : step.stepState === "active" ? Theme.fillUnderWhite(Theme.accent) : Theme.faded(Theme.primary, 0.08)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }

        SymbolIcon {
            anchors.centerIn: parent
            visible: step.stepState === "done"
            name: "checkmark"
            size: 9
            font.weight: Font.Black
            color: "white"
        }
        StaticText {
            anchors.centerIn: parent
            visible: step.stepState !== "done"
            text: step.number
            color: step.pending ? Theme.secondary : "white"
            font.pointSize: Theme.fontPoints(10)
            font.bold: true
        }
    }
    Rectangle {
        visible: !step.last
        x: badge.width / 2 - width / 2
        y: badge.height + 4
        width: 1.5
        height: Math.max(0, step.height - y)
        color: Theme.faded(Theme.primary, 0.1)
    }

    ColumnLayout {
        id: content
        x: badge.width + 10
        width: step.width - x
        spacing: 7

        StaticText {
            objectName: "stepTitle" + step.number
            Layout.fillWidth: true
            text: step.title
            wrapMode: Text.Wrap
            color: step.pending ? Theme.secondary : Theme.primary
            font.pointSize: Theme.fontPoints(12)
            font.weight: Font.DemiBold
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
        ColumnLayout {
            id: bodyColumn
            objectName: "stepBody" + step.number
            // A body shown later still wraps at the row's width.
            Layout.preferredWidth: content.width
            visible: !step.pending
            spacing: 7
        }
    }
}
