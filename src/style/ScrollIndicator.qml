import QtQuick

// The thin bar along a scrolling view's trailing edge that shows which part
// of the content is in view; only while the content is taller than the view.
Rectangle {
    required property Flickable view

    objectName: "scrollIndicator"
    parent: view
    visible: view.contentHeight > view.height
    x: view.width - width - 3
    y: view.visibleArea.yPosition * view.height
    width: 5
    height: view.visibleArea.heightRatio * view.height
    radius: width / 2
    color: Qt.rgba(1, 1, 1, 0.3)
}
