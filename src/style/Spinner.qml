import QtQuick
import Quotaring

// A small spinning arc: work that has no measurable progress.
ArcShape {
    id: spinner

    implicitWidth: 16
    implicitHeight: 16
    diameter: 13
    lineWidth: 2
    fraction: 0.7
    color: Theme.secondary

    RotationAnimation on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible
    }
}
