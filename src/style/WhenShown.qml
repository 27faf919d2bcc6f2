import QtQuick

// Says when an item comes into view: when its window shows it first, and
// again each time that window is shown after being hidden.
QtObject {
    id: watcher

    required property Item item
    readonly property bool windowShown: item.Window.window ? item.Window.window.visible : false
    signal shown()

    onWindowShownChanged: {
        if (windowShown)
            shown()
    }
    Component.onCompleted: {
        if (windowShown)
            shown()
    }
}
