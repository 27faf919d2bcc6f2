import QtQuick

// One page of the bubble: fades in when made and out before it goes.
FocusScope {
    id: page

    property string key

    width: parent ? parent.width : 0
    opacity: 0

    function leave() {
        fadeIn.stop()
        fadeOut.start()
    }

    Component.onCompleted: fadeIn.start()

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
