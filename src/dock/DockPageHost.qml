import QtQuick
import Quotaring

// Holds the bubble's page. A new screen key builds a fresh page (fresh view
// state); while the key stays, the page and its state stay.
Item {
    id: host

    required property DockNavigation view
    property real maxHeight: 0
    property DockPage current: null

    height: current ? current.height : 0

    function pageComponent() {
        switch (view.page) {
        case "settings":
        case "edit":
        case "fixMixup":
            return cappedPlaceholder
        default:
            return placeholder
        }
    }

    function replace() {
        if (current)
            current.leave()
        current = pageComponent().createObject(host, { key: view.screenKey })
    }

    Component.onCompleted: replace()

    Connections {
        target: host.view
        function onScreenKeyChanged() { host.replace() }
    }

    Component {
        id: placeholder
        DockPage {
            height: content.height
            DockPlaceholder {
                id: content
                width: parent.width
                view: host.view
            }
        }
    }

    Component {
        id: cappedPlaceholder
        DockPage {
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                DockPlaceholder {
                    width: scroll.width
                    view: host.view
                }
            }
        }
    }
}
