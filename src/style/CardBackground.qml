import QtQuick
import QtQuick.Shapes
import Quotaring

// The card look behind its content: a faint wash of the tint from the
// top-leading corner, a light fill and a thin inside border on top. Sized to
// its first content item unless the caller sizes it. The wash is drawn by the
// renderer at each frame: a card around a long list would otherwise keep a
// picture of itself as large as the list.
Item {
    id: card

    property color tint: "transparent"
    property real radius: 12
    property bool hovering: false
    // A band of a card drawn one band per row: an open edge has no border and
    // no corners, and the next band goes on from it. Bands have no tint.
    property bool openTop: false
    property bool openBottom: false
    default property alias content: body.data

    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0

    Shape {
        anchors.fill: parent
        visible: card.tint.a > 0
        antialiasing: true

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: card.width / 2
                y2: card.height / 2
                GradientStop { position: 0; color: Theme.faded(card.tint, 0.13) }
                GradientStop { position: 1; color: Theme.faded(card.tint, 0) }
            }

            PathSvg { path: Theme.roundedRectPath(0, 0, card.width, card.height, card.radius) }
        }
    }
    // The card's rounded rectangle, of one colour or one border. Past an open
    // edge it goes on beyond its corner, cut off there. A rectangle's border
    // is painted from pictures of its corners, where a path would be stroked
    // anew each frame.
    component Outline: Item {
        property color fill: "transparent"
        property real borderWidth: 0
        property color borderColor: "transparent"

        anchors.fill: parent
        clip: card.openTop || card.openBottom

        Rectangle {
            y: card.openTop ? -card.radius : 0
            width: parent.width
            height: parent.height + (card.openTop ? card.radius : 0) + (card.openBottom ? card.radius : 0)
            radius: card.radius
            color: parent.fill
            border.width: parent.borderWidth
            border.color: parent.borderColor
        }
    }

    Outline {
        fill: Theme.faded(Theme.primary, card.hovering ? 0.06 : 0.045)
    }
    Item {
        id: body
        anchors.fill: parent
    }
    Outline {
        borderWidth: 0.5
        borderColor: Theme.faded(Theme.primary, card.hovering ? 0.13 : 0.08)
    }
}
