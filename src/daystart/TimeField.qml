import QtQuick
import Quotaring

// The send time as hours and minutes; a typed time is handed to `picked` when
// editing ends, and the field then shows the time as stored.
RoundedTextField {
    id: field

    property string time
    signal picked(string text)

    implicitWidth: digits.width + leftPadding + rightPadding + 2
    text: time
    inputMask: "00:00"
    horizontalAlignment: TextInput.AlignHCenter
    onEditingFinished: {
        picked(text)
        text = Qt.binding(() => field.time)
    }

    TextMetrics {
        id: digits
        font: field.font
        text: "00:00"
    }
}
