import QtQuick
import QtQuick.Layouts
import Quotaring

// A thank-you and a button to the donation page, on an orange-washed card.
CardBackground {
    id: card

    property url url

    implicitHeight: column.implicitHeight + 22
    tint: support.tint

    SupportCardModel {
        id: support
        url: card.url
    }

    ColumnLayout {
        id: column
        x: 11
        y: 11
        width: parent.width - 22
        spacing: 9

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StaticText {
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
                text: "Enjoying Quotaring?"
                color: Theme.primary
                font.pointSize: Theme.fontPoints(12)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            HelpText {
                text: "It's free. If it saves you time, you can buy me a coffee. Totally optional."
            }
        }

        BasicButton {
            id: donate
            objectName: "donate"
            focusRadius: height / 2 + 3
            hoverEnabled: true
            leftPadding: 10
            rightPadding: 10
            topPadding: 5
            bottomPadding: 5
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            Accessible.name: support.accessibleName
            Accessible.description: support.helpText
            onClicked: support.openLink()

            HelpTag {
                text: support.helpText
            }

            contentItem: Text {
                text: "Buy me a coffee"
                color: "white"
                font.pointSize: Theme.fontPoints(13)
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.fillUnderWhite(support.tint)
            }
        }
    }
}
