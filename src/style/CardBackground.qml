import QtQuick
import Quotaring

// The card look behind its content: a faint wash of the tint from the
// top-leading corner, a light fill and a thin inside border on top. Sized to
// its first content item unless the caller sizes it.
Item {
    id: card

    property color tint: "transparent"
    property real radius: 12
    property bool hovering: false
    default property alias content: body.data

    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0

    GradientShape {
        anchors.fill: parent
        radius: card.radius
        startColor: Theme.faded(card.tint, 0.13)
        endColor: Theme.faded(card.tint, 0)
        endPoint: Qt.point(0.5, 0.5)
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Theme.faded(Theme.primary, card.hovering ? 0.06 : 0.045)
    }
    Item {
        id: body
        anchors.fill: parent
    }
    GradientShape {
        anchors.fill: parent
        radius: card.radius
        borderWidth: 0.5
        borderColor: Theme.faded(Theme.primary, card.hovering ? 0.13 : 0.08)
    }
}
