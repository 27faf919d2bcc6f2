import QtQuick
import Quotaring

// A screen's title, centred, with Back at the leading edge on its line. Back
// comes second so it is drawn over a title long enough to reach it.
Item {
    id: header

    property string title
    signal back()

    implicitHeight: Math.max(titleText.implicitHeight, backButton.implicitHeight)

    Text {
        id: titleText
        Accessible.role: Accessible.Heading
        Accessible.name: text
        objectName: "screenTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        text: header.title
        color: Theme.primary
        font.pointSize: Theme.fontPoints(13.5)
        font.bold: true
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }

    SoftButton {
        id: backButton
        objectName: "backButton"
        anchors.verticalCenter: parent.verticalCenter
        text: "Back"
        symbol: "chevron.left"
        spacing: 3
        onClicked: header.back()
    }
}
