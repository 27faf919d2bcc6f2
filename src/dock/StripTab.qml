import QtQuick
import QtQuick.Templates as T
import Quotaring

// What the strip's rings and tools share: to screen readers a page tab,
// selected while its page shows; Space, Return and the Press action choose it,
// as a click does.
T.TabButton {
    id: control

    property bool selected: false

    checkable: false
    autoExclusive: false
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: control.clicked()
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
