import QtQuick
import QtQuick.Templates as T
import Quotaring

// A pull-down menu drawn inside the dock window, as a dark system menu. It
// opens at the button given to `show` and stays inside `area`; taller than
// the area it scrolls. Items are {title, checked, divider}.
T.Popup {
    id: menu

    property var items: []
    // Whether the items have the check mark column.
    property bool checkable: false
    property Item area
    property rect anchorRect
    property rect room
    signal chosen(int index)

    function show(source) {
        anchorRect = source.mapToItem(parent, 0, 0, source.width, source.height)
        room = area.mapToItem(parent, 0, 0, area.width, area.height)
        open()
    }

    readonly property point placement: Theme.menuPosition(anchorRect, Qt.size(width, height), room, 4)
    x: placement.x
    y: placement.y
    padding: 5
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    height: Math.min(implicitHeight, room.height)

    contentItem: Flickable {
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
                model: menu.items

                PullDownMenuItem {
                    required property int index
                    objectName: "menuItem"
                    width: column.width
                    checkColumn: menu.checkable
                    onClicked: {
                        menu.close()
                        menu.chosen(index)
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
