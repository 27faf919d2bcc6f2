import QtQuick

// Says when an item comes into view: when its window shows it first, and
// again each time it is shown after it or its window was hidden.
QtObject {
    id: watcher

    required property Item item
    readonly property bool inView: item.visible && (item.Window.window ? item.Window.window.visible : false)
    signal shown()

    onInViewChanged: {
        if (inView)
            shown()
    }
    Component.onCompleted: {
        if (inView)
            shown()
    }
}
