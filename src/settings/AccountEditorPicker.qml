import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quotaring

// A labelled pop-up button whose menu is drawn inside the dock, above the
// button. Escape with the menu open closes only the menu.
RowLayout {
    id: picker

    property string label
    // Items of {title, value}.
    property var options: []
    property string value
    property string valueTitle
    readonly property bool menuOpen: menu.opened
    signal picked(string value)

    spacing: 8

    Text {
        text: picker.label
        color: Theme.primary
        font.pointSize: Theme.fontPoints(12)
    }

    T.Button {
        id: button
        objectName: "pickerButton"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        leftPadding: 8
        rightPadding: 6
        topPadding: 3
        bottomPadding: 3
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        font.pointSize: Theme.fontPoints(12)
        text: picker.valueTitle
        onClicked: menu.open()

        contentItem: RowLayout {
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: button.text
                font: button.font
                color: Theme.primary
                elide: Text.ElideRight
            }
            SymbolIcon {
                name: "chevron.up.chevron.down"
                size: 11
                color: Theme.secondary
            }
        }

        background: Rectangle {
            radius: 5
            color: Theme.faded(Theme.primary, button.down || menu.opened ? 0.24 : 0.16)
            border.width: 0.5
            border.color: Theme.faded(Theme.primary, 0.12)
        }

        T.Menu {
            id: menu
            objectName: "pickerMenu"
            y: -height - 4
            padding: 5
            implicitWidth: Math.max(button.width, list.implicitWidth + leftPadding + rightPadding)
            implicitHeight: list.implicitHeight + topPadding + bottomPadding

            contentItem: ListView {
                id: list
                implicitWidth: {
                    let widest = 0
                    for (let i = 0; i < count; ++i)
                        widest = Math.max(widest, menu.contentModel.get(i).implicitWidth)
                    return widest
                }
                implicitHeight: contentHeight
                model: menu.contentModel
                interactive: false
                currentIndex: menu.currentIndex
            }

            background: Rectangle {
                radius: 8
                color: Qt.rgba(0.17, 0.17, 0.18, 1)
                border.width: 0.5
                border.color: Theme.faded(Theme.primary, 0.14)
            }

            Instantiator {
                model: picker.options
                delegate: T.MenuItem {
                    id: item
                    objectName: "pickerItem"
                    required property var modelData
                    readonly property bool chosen: modelData.value === picker.value
                    text: modelData.title
                    leftPadding: 22
                    rightPadding: 18
                    topPadding: 3
                    bottomPadding: 3
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    font.pointSize: Theme.fontPoints(13)
                    onTriggered: picker.picked(modelData.value)

                    contentItem: Text {
                        text: item.text
                        font: item.font
                        color: Theme.primary
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 5
                        color: item.highlighted ? Theme.accent : "transparent"
                        SymbolIcon {
                            x: 6
                            anchors.verticalCenter: parent.verticalCenter
                            visible: item.chosen
                            name: "checkmark"
                            size: 11
                            color: Theme.primary
                        }
                    }
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }

            Shortcut {
                sequence: "Escape"
                enabled: menu.opened
                onActivated: menu.close()
            }
        }
    }
}
