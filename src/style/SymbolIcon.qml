import QtQuick
import Quotaring

// One of the named symbols, drawn from the embedded symbol font at `size`.
Text {
    property string name
    property real size: 12

    text: Theme.glyph(name)
    font.family: Theme.symbolFont
    font.pointSize: Theme.fontPoints(size)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
