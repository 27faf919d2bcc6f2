import QtQuick
import QtQuick.Templates as T
import Quotaring

// The desktop's toggle: a check box before its label, which wraps when the
// toggle is narrower than it. It shows `checked` as its owner binds it and
// only reports clicks, so the owner decides the new value (and shows the state
// it reads back). A click, Space, Return and a screen reader's Press or Toggle
// all report the same click.
T.CheckBox {
    id: control

    // Checkable, so screen readers see a check box; a click keeps the state.
    nextCheckState: () => checkState
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Accessible.onToggleAction: control.clicked()
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    spacing: 7
    implicitWidth: box.width + spacing + label.implicitWidth
    implicitHeight: Math.max(box.height, label.height)
    font.pointSize: Theme.fontPoints(12)

    FontMetrics {
        id: metrics
        font: control.font
    }

    contentItem: Item {
        Rectangle {
            id: box
            objectName: "checkBox"
            // Level with the label's first line.
            y: Math.max(0, (metrics.height - height) / 2)
            width: 14
            height: 14
            radius: 3.5
            color: control.checked ? Theme.accent
                 : Theme.faded(Theme.primary, control.pressed ? 0.2 : control.hovered ? 0.14 : 0.1)
            border.width: control.checked ? 0 : 0.5
            border.color: Theme.faded(Theme.primary, 0.3)
            opacity: control.enabled ? 1 : 0.5

            FocusFrame {
                control: control
                radius: 6.5
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: control.checked
                name: "checkmark"
                size: 11
                color: "white"
            }
        }
        Text {
            id: label
            objectName: "label"
            x: box.width + control.spacing
            width: control.width - x
            text: control.text
            font: control.font
            color: control.enabled ? Theme.primary : Theme.tertiary
            wrapMode: Text.Wrap
        }
    }
}
