import QtQuick
import Quotaring

// The small upper-case caption above a group of rows, a heading to screen readers.
Text {
    Accessible.role: Accessible.Heading
    Accessible.name: text
    color: Theme.secondary
    font.pointSize: Theme.fontPoints(9.5)
    font.weight: Font.DemiBold
    font.letterSpacing: 0.6
    font.capitalization: Font.AllUppercase
}
