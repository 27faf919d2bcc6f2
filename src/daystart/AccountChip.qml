import QtQuick
import QtQuick.Templates as T
import Quotaring

// One account to choose for the greeting: a capsule with a check mark in the
// account's colour while chosen; a check box to screen readers. It only
// reports clicks (also Space, Return and a screen reader's Press or Toggle):
// the owner decides.
T.CheckBox {
    id: chip

    property string name
    property bool chosen: false
    property color accountColor: Theme.accent

    text: name
    checked: chosen
    nextCheckState: () => checkState
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: chip.clicked()
    Accessible.onToggleAction: chip.clicked()
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    leftPadding: 7
    rightPadding: 7
    topPadding: 3
    bottomPadding: 3
    // From the natural widths, so a chip cut to its row does not shrink further.
    implicitWidth: leftPadding + mark.implicitWidth + 4 + title.implicitWidth + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.pointSize: Theme.fontPoints(10.5)
    font.weight: Font.Medium

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            id: mark
            objectName: "chipMark"
            anchors.verticalCenter: parent.verticalCenter
            name: chip.chosen ? "checkmark.circle.fill" : "circle"
            size: 10.5
            color: chip.chosen ? chip.accountColor : Theme.secondary
        }
        SingleLine {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            // The whole name while the chip fits its row, else cut at the end.
            width: Math.min(implicitWidth, chip.availableWidth - mark.width - parent.spacing)
            text: chip.text
            font: chip.font
            color: Theme.primary
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.faded(Theme.primary, chip.chosen ? 0.1 : 0.04)

        FocusFrame {
            control: chip
            radius: height / 2
        }
    }
}
