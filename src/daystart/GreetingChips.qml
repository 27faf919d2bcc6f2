import QtQuick
import Quotaring

// The greeting's account chips, one per account. In a scroll they are made
// only once they come within a view's height of its view (so the accounts
// listed above them cost nothing when the page opens), and stay; Tab comes to
// them from the controls around them, which are as near.
Item {
    id: chips

    required property var accounts
    // The page's scroll; none makes the chips at once.
    property Flickable viewport: null
    property bool wanted: !viewport
    // Within a view's height of the view.
    readonly property bool near: {
        if (!viewport)
            return true
        // Also again when the page above moves or the scroll's content changes size.
        viewport.contentHeight, y, height
        const top = chips.mapToItem(viewport.contentItem, 0, 0).y
        return top < viewport.contentY + 2 * viewport.height && top + height > viewport.contentY - viewport.height
    }
    signal toggled(string id)

    onNearChanged: if (near) wanted = true
    Component.onCompleted: if (near) wanted = true

    // One row of chips until they are made.
    implicitHeight: flow.item ? flow.item.implicitHeight : 22

    Loader {
        id: flow
        width: chips.width
        active: chips.wanted
        sourceComponent: Flow {
            spacing: 6

            // By place, so that a chip turned over or renamed is the same
            // chip, the keyboard's focus still on it.
            Repeater {
                model: chips.accounts.length

                AccountChip {
                    required property int index
                    readonly property var account: chips.accounts[index]
                    objectName: "accountChip"
                    width: Math.min(implicitWidth, parent.width)
                    name: account.name
                    chosen: account.on
                    accountColor: account.color
                    onClicked: chips.toggled(account.id)
                }
            }
        }
    }
}
