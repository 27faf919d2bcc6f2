import QtQuick
import Quotaring

// Holds the bubble's page. A new screen key builds a fresh page (fresh view
// state); while the key stays, the page and its state stay. A new page takes
// the keyboard's focus on its first control, unless the pointer left it on the
// strip: a page chosen from the strip by keys is entered at once.
Item {
    id: host

    required property DockNavigation view
    required property QtObject accountStore
    required property QtObject projectStore
    required property QtObject dayStart
    property real maxHeight: 0
    property bool stripFocused: false
    property DockPage current: null

    height: current ? current.height : 0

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
        if (current)
            current.leave()
        current = pageComponent().createObject(host, { key: view.screenKey })
        if ((!stripFocused || byKeys) && Window.window)
            Qt.callLater(focusPage, current, reason)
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
