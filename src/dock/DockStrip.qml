import QtQuick
import Quotaring

// The narrow strip at the screen's edge: a ring per account (Add while there
// are none), a divider, then Projects and Settings. Only the rings in view are
// built; where they do not fit in maxHeight they scroll above the tools. It
// reports where each item's centre is on screen, so the bubble's arrow can
// point at it. A focus scope, so the dock knows while the keyboard is on the strip.
FocusScope {
    id: strip

    required property DockNavigation view
    required property DockRingModel rings
    // The most the strip may take, tools and padding included.
    property real maxHeight: Infinity
    signal tapped(string target)

    width: 66
    height: list.y + list.height + tools.height + 24
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Accounts and tools"

    function reportCenters() {
        const centers = {}
        const top = list.y
        const bottom = list.y + list.height
        const built = list.contentItem.children
        for (let i = 0; i < built.length; ++i) {
            const item = built[i]
            if (item.target === undefined || item.centerOffset === undefined)
                continue
            const center = item.mapToItem(strip, 0, item.centerOffset).y
            if (center >= top && center <= bottom)
                centers[item.target] = y + center
        }
        for (let i = 0; i < tools.children.length; ++i) {
            const item = tools.children[i]
            if (item.visible && item.target !== undefined && item.centerOffset !== undefined)
                centers[item.target] = y + tools.y + item.y + item.centerOffset
        }
        view.setCenters(centers)
    }

    // The ring of the page shown stays in view.
    function revealHighlighted() {
        const row = rings.rowOfTarget(view.highlighted)
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
    }

    // The keyboard moves through every ring in order, building the ones out of view.
    function focusRing(row, reason) {
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
        list.currentItem.forceActiveFocus(reason)
        // The list gave the ring its focus first, for no reason it shows.
        list.currentItem.focusReason = reason
    }

    function backwards(event) {
        return event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier)
    }

    function stepFrom(row, event) {
        const back = backwards(event)
        if (!back && row + 1 < rings.count)
            focusRing(row + 1, Qt.TabFocusReason)
        else if (!back)
            projects.forceActiveFocus(Qt.TabFocusReason)
        else if (row > 0)
            focusRing(row - 1, Qt.BacktabFocusReason)
        else
            entry.nextItemInFocusChain(false)?.forceActiveFocus(Qt.BacktabFocusReason)
    }

    // Shift-Tab from the tools goes back to the last ring.
    function stepBackFromTools(event) {
        if (backwards(event) && rings.count > 0)
            focusRing(rings.count - 1, Qt.BacktabFocusReason)
        else
            event.accepted = false
    }

    // The arrow keys, Home and End move round the rings and tools; Return or Space chooses.
    function arrowTo(event) {
        const shown = [addTool, projects, settingsTool].filter(tool => tool.visible)
        const toolAt = shown.findIndex(tool => tool.activeFocus)
        const next = StripKeys.target(event.key, toolAt >= 0 ? rings.count + toolAt : list.currentIndex,
                                      rings.count + shown.length)
        if (next < 0)
            return
        event.accepted = true
        if (next < rings.count)
            focusRing(next, Qt.TabFocusReason)
        else
            shown[next - rings.count].forceActiveFocus(Qt.TabFocusReason)
    }

    Keys.onPressed: event => arrowTo(event)
    onYChanged: reportCenters()

    Connections {
        target: strip.view
        function onHighlightedChanged() {
            strip.revealHighlighted()
        }
    }

    DockShape {
        anchors.fill: parent
        radius: 22
        fillColor: "black"
        strokeColor: Qt.rgba(1, 1, 1, 0.07)
        strokeWidth: 0.5
    }

    // Where Tab from outside the strip comes in: the first ring in view.
    FocusEntry {
        id: entry
        focusPolicy: strip.rings.count > 0 ? Qt.TabFocus : Qt.NoFocus
        onEntered: strip.focusRing(Math.max(0, list.indexAt(list.width / 2, list.contentY)), Qt.TabFocusReason)
    }

    ListView {
        id: list
        objectName: "ringList"

        readonly property bool overflows: contentHeight > height

        y: 26
        width: parent.width
        height: Math.max(0, Math.min(contentHeight, strip.maxHeight - y - tools.height - 24))
        model: strip.rings
        cacheBuffer: 80
        // Drawn through a layer of the list's own size: the clip alone let the
        // rings' painted arcs show above the list and over the tools.
        clip: true
        layer.enabled: true
        interactive: overflows
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds

        onContentYChanged: strip.reportCenters()
        onHeightChanged: {
            strip.revealHighlighted()
            strip.reportCenters()
        }

        delegate: DockRing {
            required property int index

            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
            onYChanged: strip.reportCenters()
            Component.onCompleted: strip.reportCenters()
            onActiveFocusChanged: {
                if (activeFocus)
                    list.currentIndex = index
            }
            Keys.onTabPressed: event => strip.stepFrom(index, event)
            Keys.onBacktabPressed: event => strip.stepFrom(index, event)
        }

        ScrollIndicator {
            objectName: "ringsScrollIndicator"
            view: list
            width: 2
        }
    }

    Column {
        id: tools
        y: list.y + list.height
        width: parent.width

        onYChanged: strip.reportCenters()
        onPositioningComplete: strip.reportCenters()

        DockTool {
            id: addTool
            visible: strip.rings.count === 0
            symbol: "plus"
            title: "Add"
            spokenName: "Add Account"
            target: "add"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
        }

        Item {
            width: parent.width
            height: 17

            Rectangle {
                anchors.centerIn: parent
                width: 24
                height: 1
                radius: 0.5
                color: Qt.rgba(1, 1, 1, 0.12)
            }
        }

        DockTool {
            id: projects
            symbol: "folder.fill"
            title: "Projects"
            target: "projects"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
            Keys.onTabPressed: event => strip.stepBackFromTools(event)
            Keys.onBacktabPressed: event => strip.stepBackFromTools(event)
        }

        DockTool {
            id: settingsTool
            symbol: "gearshape.fill"
            title: "Settings"
            target: "settings"
            selected: strip.view.highlighted === target
            onTapped: strip.tapped(target)
        }
    }
}
