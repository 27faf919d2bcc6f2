import QtQuick
import QtQuick.Layouts
import Quotaring

// A help or status line of a settings-like screen: small, secondary, wrapping
// onto as many lines as it needs.
StaticText {
    Layout.fillWidth: true
    color: Theme.secondary
    font.pointSize: Theme.fontPoints(10.5)
    wrapMode: Text.Wrap
}
