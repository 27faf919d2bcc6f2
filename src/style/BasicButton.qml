import QtQuick
import QtQuick.Templates as T
import Quotaring

// What every button shares: Space and Return press it, and so does a screen
// reader's Press action, as a click does; a focus frame shows while it has the
// keyboard's focus. A focused button takes Return, so the screen's default
// action never fires over it.
T.AbstractButton {
    id: control

    property alias focusRadius: frame.radius
    // Off where the control shows its focus itself.
    property bool focusFrame: true

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusFrame {
        id: frame
        control: control
        radius: 8
        visible: control.focusFrame && control.visualFocus
    }
}
