import QtQuick
import QtQuick.Layouts
import Quotaring

// Whether the computer wakes for the greeting: the toggle, the offer to update
// a wake set for another time, what the wake does and the last failure.
ColumnLayout {
    id: row

    property QtObject day

    spacing: 6

    WakeRowModel {
        id: wake
        day: row.day
        inView: row.Window.window !== null && row.Window.window.visible
    }

    CheckToggle {
        objectName: "wakeToggle"
        text: "Wake my computer to send it"
        checked: wake.installed
        enabled: !wake.working
        onClicked: wake.setWake(!checked)
    }
    RowLayout {
        objectName: "wakeUpdateRow"
        Layout.fillWidth: true
        visible: wake.showsUpdate
        spacing: 8

        // Its lines centred in the box the row gives it, which can stay taller
        // than the text after a narrower first layout: the button sits on the line.
        StaticText {
            objectName: "wakeUpdateText"
            Layout.fillWidth: true
            verticalAlignment: Text.AlignVCenter
            text: "The time changed. Update the wake-up too."
            color: Theme.statusOrange
            font.pointSize: Theme.fontPoints(10.5)
            wrapMode: Text.Wrap
        }
        Item {
            Layout.preferredWidth: 4
        }
        SoftButton {
            objectName: "wakeUpdate"
            text: "Update"
            enabled: !wake.working
            onClicked: wake.setWake(true)
        }
    }
    StaticText {
        objectName: "wakeExplanation"
        Layout.fillWidth: true
        text: wake.explanation
        color: Theme.secondary
        font.pointSize: Theme.fontPoints(10.5)
        wrapMode: Text.Wrap
    }
    StaticText {
        objectName: "wakeError"
        Layout.fillWidth: true
        visible: wake.error !== ""
        text: wake.error
        color: Theme.statusRed
        font.pointSize: Theme.fontPoints(10.5)
        wrapMode: Text.Wrap
    }
}
