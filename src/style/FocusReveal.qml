import QtQuick

// Scrolls a view the least that shows the control holding the keyboard's
// focus whole, with a little room around it, whenever that control lies in
// the view's content.
QtObject {
    id: follower

    required property Flickable view
    // What the view scrolls; the control's position is taken in it.
    required property Item content
    // The focus came to a control inside this child of the content: a view
    // that makes its children as they come into sight may keep this one.
    // Whatever that scrolls, the view then scrolls from where it was.
    signal entered(Item child)

    function reveal(control) {
        const area = control.mapToItem(content, 0, 0, control.width, control.height)
        let wanted = view.contentY
        if (area.y - 8 < wanted)
            wanted = area.y - 8
        else if (area.y + area.height + 8 > wanted + view.height)
            wanted = area.y + area.height + 8 - view.height
        view.contentY = Math.max(view.originY, Math.min(wanted, view.originY + view.contentHeight - view.height))
    }

    readonly property Connections focusMoves: Connections {
        target: follower.view.Window.window

        function onActiveFocusItemChanged() {
            const control = follower.view.Window.activeFocusItem
            let child = control
            while (child && child.parent !== follower.content)
                child = child.parent
            if (!child)
                return
            const contentY = follower.view.contentY
            follower.entered(child)
            follower.view.contentY = contentY
            follower.reveal(control)
        }
    }
}
