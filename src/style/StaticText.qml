import QtQuick

// A text the user reads, shown to screen readers as static text with its
// words as its name (Qt Quick leaves a plain Text out of the accessibility tree).
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
