import QtQuick

// One page of the bubble: fades in when made, or when a page made ahead
// hidden enters, and out before it goes. To screen readers a panel named by
// its title, which they say before the control the focus lands on.
FocusScope {
    id: page

    property string key
    property string title

    Accessible.role: Accessible.Pane
    Accessible.name: title

    opacity: 0
    // No layer while it fades: under the software renderer, painting the page
    // into a layer and blending it each frame costs more than painting it.
    readonly property bool fading: fadeIn.running || fadeOut.running

    function enter() {
        visible = true
        fadeIn.start()
    }

    function leave() {
        // It keeps its width while the bubble springs to the next page's.
        width = width
        fadeIn.stop()
        fadeOut.start()
    }

    Component.onCompleted: {
        if (visible)
            fadeIn.start()
    }

    NumberAnimation {
        id: fadeIn
        target: page
        property: "opacity"
        to: 1
        duration: 120
        easing.type: Easing.OutQuad
    }

    SequentialAnimation {
        id: fadeOut
        NumberAnimation { target: page; property: "opacity"; to: 0; duration: 120; easing.type: Easing.OutQuad }
        ScriptAction { script: page.destroy() }
    }
}
