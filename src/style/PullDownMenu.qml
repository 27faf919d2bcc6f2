import QtQuick
import Quotaring

// A pull-down menu drawn inside the dock window, as a dark system menu. It
// opens at the button given to `show` and stays inside `area`; taller than
// the area it scrolls, wider its titles shorten. Items are {title, checked,
// divider}. It takes the keyboard's focus: it opens on the checked item, else
// the first, the arrow keys move between the items, Space and Return choose,
// Escape closes, and the focus goes back to the button it opened at. Screen
// readers announce its `title` as it opens.
TitledPopup {
    id: pullDown

    property var items: []
    // Whether the items have the check mark column.
    property bool checkable: false
    property Item area
    property rect anchorRect
    property rect room
    property Item source
    // Opened from the keyboard: the focus shows on the items and returns with a frame.
    property bool fromKeyboard: false
    signal chosen(int index)

    function show(opener) {
        source = opener
        fromKeyboard = opener.visualFocus === true
        anchorRect = opener.mapToItem(parent, 0, 0, opener.width, opener.height)
        room = area.mapToItem(parent, 0, 0, area.width, area.height)
        open()
    }

    // Focuses the first item that can take it from `index` on in the direction `step`.
    function focusFrom(index, step, reason) {
        for (let i = index; i >= 0 && i < entries.count; i += step) {
            const entry = entries.itemAt(i)
            if (entry && entry.enabled) {
                entry.forceActiveFocus(reason)
                return
            }
        }
    }

    focus: true
    // A choice highlights the current one also when the pointer opened it.
    onOpened: {
        let first = 0
        for (let i = 0; i < items.length; ++i) {
            if (items[i].checked === true)
                first = i
        }
        focusFrom(first, 1, fromKeyboard || checkable ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    onClosed: {
        if (source)
            source.forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    readonly property point placement: Theme.menuPosition(anchorRect, Qt.size(width, height), room, 4)
    x: placement.x
    y: placement.y
    padding: 5
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    // Never wider or taller than the page: long titles shorten, many items scroll.
    width: Math.min(implicitWidth, room.width)
    height: Math.min(implicitHeight, room.height)

    contentItem: Flickable {
        id: flick
        implicitWidth: column.widest
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            readonly property real widest: {
                let widest = 0
                for (let i = 0; i < entries.count; ++i) {
                    const entry = entries.itemAt(i)
                    if (entry)
                        widest = Math.max(widest, entry.implicitWidth)
                }
                return widest
            }
            width: parent.width

            Repeater {
                id: entries
                model: pullDown.items

                PullDownMenuItem {
                    required property int index
                    objectName: "menuItem"
                    width: column.width
                    checkColumn: pullDown.checkable
                    Keys.onUpPressed: pullDown.focusFrom(index - 1, -1, Qt.TabFocusReason)
                    Keys.onDownPressed: pullDown.focusFrom(index + 1, 1, Qt.TabFocusReason)
                    // A menu taller than its room scrolls to the focused item.
                    onActiveFocusChanged: {
                        if (activeFocus)
                            flick.contentY = Math.min(y, Math.max(flick.contentY, y + height - flick.height))
                    }
                    onClicked: {
                        pullDown.close()
                        pullDown.chosen(index)
                    }
                }
            }
        }
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.17, 0.17, 0.18, 1)
        border.width: 0.5
        border.color: Theme.faded(Theme.primary, 0.14)
    }
}
