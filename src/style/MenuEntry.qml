import QtQuick
import QtQuick.Templates as T
import Quotaring

// What the items of the dock's pull-down menus share: to screen readers a
// menu item, and in a menu of choices (`choice`) checked while it is the
// current one; Space, Return and a screen reader's Press choose it, as a
// click does.
T.MenuItem {
    id: entry

    property bool choice: false
    // One highlight in a menu: the item under the pointer while there is one,
    // else the one with the keyboard's focus.
    readonly property bool pointerElsewhere: parent ? Array.prototype.some.call(parent.children, sibling => sibling !== entry && sibling.hovered === true) : false
    readonly property bool lit: hovered || (visualFocus && !pointerElsewhere)

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: choice
    Accessible.checked: choice && checked
    Accessible.onPressAction: entry.clicked()
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()
}
