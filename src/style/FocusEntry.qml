import QtQuick
import QtQuick.Templates as T

// A stop in the Tab order that hands the focus straight on. Before and after
// a list that makes its rows only as they come into sight, it sends focus
// from outside to the list's first or last control, not to whichever row the
// list happened to make first.
T.Control {
    id: entry

    // The focus came, by Tab, Shift+Tab or otherwise.
    signal entered(int reason)

    focusPolicy: Qt.TabFocus
    Accessible.ignored: true
    // Once the focus change that brought it here has ended.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(() => { if (entry.activeFocus) entry.entered(entry.focusReason) })
}
