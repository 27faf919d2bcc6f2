import QtQuick
import Quotaring

// Holds the bubble's page. A new screen key brings a fresh page (fresh view
// state); while the key stays, the page and its state stay. A new page takes
// the keyboard's focus on its first control, unless the pointer left it on the
// strip: a page chosen from the strip by keys is entered at once.
// The settings and projects pages take longest to build: while the dock
// shows another page, one of each is made ahead, hidden and never shown
// before, once the page on screen has settled, so that a switch to it only
// shows it. A closed dock keeps none.
Item {
    id: host

    required property DockNavigation view
    required property QtObject accountStore
    required property QtObject projectStore
    required property QtObject dayStart
    property real maxHeight: 0
    property bool stripFocused: false
    property bool bubbleMoving: false
    // A page is laid out once at the width the bubble has at rest while it
    // shows that page, the room for the arrow aside: while the bubble springs
    // to another width only its clip moves, nothing reflows.
    property real arrowRoom: 0
    function restingWidth(page) {
        return view.bubbleWidthFor(page) - arrowRoom
    }
    property DockPage current: null
    // Nothing moves: the bubble is in place and the page has faded in.
    readonly property bool still: !bubbleMoving && !(current && current.fading)

    height: current ? current.height : 0

    readonly property bool windowShown: Window.window ? Window.window.visible : false
    // The pages made ahead, by page: their incubators.
    property var spares: ({})
    // A page made ahead is whole, ready to be shown.
    signal madeAhead(Item page)

    function pageComponent() {
        switch (view.page) {
        case DockNavigation.Settings:
            return settingsPage
        case DockNavigation.Edit:
            return editPage
        case DockNavigation.FixMixup:
            return fixMixupPage
        case DockNavigation.Account:
            return accountPage
        case DockNavigation.Projects:
            return projectsPage
        default:
            return welcomePage
        }
    }

    function replace() {
        const focused = Window.activeFocusItem
        const byKeys = focused && focused.visualFocus
        const reason = byKeys ? Qt.TabFocusReason : Qt.OtherFocusReason
        if (current) {
            current.z = 0
            current.leave()
        }
        const spare = takeSpare(view.page)
        if (spare) {
            spare.key = view.screenKey
            spare.z = 1
            current = spare
            spare.enter()
        } else {
            current = pageComponent().createObject(host, { key: view.screenKey, z: 1, width: restingWidth(view.page) })
        }
        current.width = Qt.binding(() => host.restingWidth(host.view.page))
        if ((!stripFocused || byKeys) && Window.window)
            Qt.callLater(focusPage, current, reason)
        spareDelay.restart()
    }

    function spareComponent(page) {
        switch (page) {
        case DockNavigation.Settings:
            return settingsPage
        case DockNavigation.Projects:
            return projectsPage
        default:
            return null
        }
    }

    // The page made ahead for this page, if one is ready; it is no longer a spare.
    function takeSpare(page) {
        const made = spares[page]
        if (!made || made.status !== Component.Ready)
            return null
        delete spares[page]
        return made.object
    }

    // One page at a time: each lays itself out in a frame of its own, never
    // in a frame of the bubble's motion, where it would stall the motion.
    function makeSpare() {
        if (!windowShown || !still)
            return
        for (const page of [DockNavigation.Projects, DockNavigation.Settings]) {
            if (spares[page] || view.page === page)
                continue
            const made = spareComponent(page).incubateObject(host, {
                visible: false,
                width: restingWidth(page)
            })
            spares[page] = made
            const ready = () => {
                host.madeAhead(made.object)
                Qt.callLater(makeSpare)
            }
            if (made.status !== Component.Ready)
                made.onStatusChanged = status => {
                    if (status === Component.Ready && spares[page] === made)
                        ready()
                }
            else
                ready()
            return
        }
    }

    function dropSpares() {
        for (const page in spares) {
            const made = spares[page]
            if (made.status === Component.Ready)
                made.object.destroy()
            else
                made.onStatusChanged = status => {
                    if (status === Component.Ready)
                        made.object.destroy()
                }
        }
        spares = {}
    }

    onWindowShownChanged: {
        if (windowShown) {
            spareDelay.restart()
        } else {
            spareDelay.stop()
            dropSpares()
        }
    }

    onStillChanged: {
        if (still)
            spareDelay.restart()
        else
            spareDelay.stop()
    }

    // A moment after the motion ended, so that a quick next click finds the
    // dock idle.
    Timer {
        id: spareDelay
        interval: 150
        onTriggered: host.makeSpare()
    }

    function focusPage(page, reason) {
        const first = page ? page.nextItemInFocusChain(true) : null
        if (first)
            first.forceActiveFocus(reason)
    }

    Component.onCompleted: replace()

    Connections {
        target: host.view
        function onScreenKeyChanged() { host.replace() }
    }

    // The main pages, padded 14 on all edges; the bubble grows with them up to
    // the room the panel has, and a taller page scrolls inside it.
    Component {
        id: accountPage
        DockPage {
            id: page
            // Read once: while the page fades out after a switch it keeps its account.
            property string accountId
            Component.onCompleted: accountId = host.view.cardAccountId
            title: card.accountName
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                Item {
                    width: scroll.width
                    height: card.implicitHeight + 28
                    AccountBubble {
                        id: card
                        objectName: "accountBubble"
                        x: 14
                        y: 14
                        width: parent.width - 28
                        store: host.accountStore
                        dock: host.view
                        accountId: page.accountId
                        dayStart: host.dayStart
                    }
                }
            }
        }
    }

    Component {
        id: projectsPage
        DockPage {
            title: "Projects"
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                Item {
                    width: scroll.width
                    height: projects.implicitHeight + 28
                    ProjectsBubble {
                        id: projects
                        objectName: "projectsBubble"
                        x: 14
                        y: 14
                        width: parent.width - 28
                        accountStore: host.accountStore
                        projectStore: host.projectStore
                        dock: host.view
                    }
                }
            }
        }
    }

    Component {
        id: welcomePage
        DockPage {
            title: "Add your Claude accounts"
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                Item {
                    width: scroll.width
                    height: welcome.implicitHeight + 28
                    EmptyAccountsView {
                        id: welcome
                        objectName: "emptyAccountsView"
                        x: 14
                        y: 14
                        width: parent.width - 28
                        dock: host.view
                        store: host.accountStore
                    }
                }
            }
        }
    }

    Component {
        id: settingsPage
        DockPage {
            title: "Settings"
            height: scroll.height
            CappedScroll {
                id: scroll
                objectName: "settingsScroll"
                width: parent.width
                maxHeight: host.maxHeight
                SettingsView {
                    objectName: "settingsView"
                    width: scroll.width
                    viewport: scroll
                    store: host.accountStore
                    dock: host.view
                    dayStart: host.dayStart
                    onShowWhole: item => scroll.reveal(item)
                }
            }
        }
    }

    // The account editor, padded 14; its removal alert covers the page.
    Component {
        id: editPage
        DockPage {
            title: form.editor.title
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                Item {
                    width: scroll.width
                    height: form.implicitHeight + 28
                    AccountEditorView {
                        id: form
                        objectName: "accountEditor"
                        x: 14
                        y: 14
                        width: parent.width - 28
                        store: host.accountStore
                        dock: host.view
                    }
                }
            }
            AccountEditorAlert {
                anchors.fill: parent
                editor: form.editor
                returnFocus: form.removeButton
            }
        }
    }

    Component {
        id: fixMixupPage
        DockPage {
            title: "Fix /status mix-up"
            height: scroll.height
            CappedScroll {
                id: scroll
                width: parent.width
                maxHeight: host.maxHeight
                MixupFixWizard {
                    objectName: "mixupFixWizard"
                    width: scroll.width
                    store: host.accountStore
                    dock: host.view
                }
            }
        }
    }
}
