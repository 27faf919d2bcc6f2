import QtQuick
import Quotaring

// The application's logo: two white arcs on a tile of the brand gradient.
Item {
    id: mark

    property real size: 40

    implicitWidth: size
    implicitHeight: size

    GradientShape {
        anchors.fill: parent
        anchors.margins: -shadowMargin
        radius: 0.28 * mark.size
        startColor: Theme.brandStart
        endColor: Theme.brandEnd
        shadowColor: Theme.faded(Theme.brandEnd, 0.35)
        shadowRadius: 4
        shadowOffset: Qt.point(0, 1)
    }
    ArcShape {
        anchors.centerIn: parent
        diameter: 0.58 * mark.size
        lineWidth: 0.1 * mark.size
        fraction: 0.72
        color: "white"
    }
    ArcShape {
        anchors.centerIn: parent
        diameter: 0.3 * mark.size
        lineWidth: 0.09 * mark.size
        fraction: 0.4
        color: Theme.faded("white", 0.75)
    }
}
