import QtQuick
import Quotaring

// An account's badge letters, white on a tile of the account's colour.
Item {
    id: badge

    property string text
    property color color: Theme.accent
    property real size: 28

    // The account's colour, deep enough for the white letters to read.
    readonly property color fill: Theme.fillUnderWhite(color)

    implicitWidth: size
    implicitHeight: size

    GradientShape {
        anchors.fill: parent
        anchors.margins: -shadowMargin
        radius: 0.3 * badge.size
        startColor: Theme.faded(fill, 0.8)
        endColor: fill
        borderWidth: 0.5
        borderColor: Theme.faded("white", 0.18)
        shadowColor: Theme.faded(badge.color, 0.3)
        shadowRadius: 3
        shadowOffset: Qt.point(0, 1)
    }
    Text {
        objectName: "letters"
        anchors.centerIn: parent
        text: Theme.badgeText(badge.text)
        color: "white"
        font.pointSize: Theme.fontPoints(Theme.badgeFontSize(badge.text, badge.size))
        font.weight: Font.Bold
    }
}
