import QtQuick
import Quotaring

// A capsule progress bar over the full width it is given; any positive
// fraction shows at least a round dot.
Item {
    id: bar

    property real fraction: 0
    property color color: Theme.statusGreen
    property real shownFraction: fraction

    implicitHeight: 6
    Behavior on shownFraction { NumberAnimation { duration: 450; easing.type: Easing.OutQuad } }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.faded(Theme.primary, 0.08)
    }
    GradientShape {
        objectName: "fill"
        width: Theme.usageBarFillWidth(bar.shownFraction, bar.width, bar.height)
        height: bar.height
        visible: width > 0
        radius: height / 2
        startColor: Theme.faded(bar.color, 0.7)
        endColor: bar.color
        startPoint: Qt.point(0, 0.5)
        endPoint: Qt.point(1, 0.5)
    }
}
