import QtQuick
import Quotaring

// A symbol whose meaning is told in words: in a help tag while the pointer
// rests on it or the keyboard's focus is on it, and to screen readers as its
// name and description.
ReadingStop {
    id: mark

    property string symbol
    property real size: 12
    property color color: Theme.secondary
    // What the mark is, in a few words, and what it means.
    property string label
    property string help

    focusRadius: 4
    Accessible.role: Accessible.Graphic
    Accessible.name: label
    Accessible.description: help

    contentItem: SymbolIcon {
        id: icon
        name: mark.symbol
        size: mark.size
        color: mark.color
    }

    HelpTag {
        text: mark.help
    }
}
