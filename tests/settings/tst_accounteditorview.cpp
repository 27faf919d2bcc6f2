/*
 * Drives the account editor inside the dock's page host, in a real window, through clicks and key
 * presses, and then reads back the window's texts, the dock's screen and the store's accounts.
 * Each test gets a new store with two accounts and a new dock, puts an edit screen on the dock
 * with show() and goes on only once the page has faded in. The store and the dock are shared
 * between the test and the QML page, so the effect of a key can be checked from C++ right after
 * it. That sharing also fixes the order of the teardown: the page goes first, then the objects it
 * points to.
 */
#include "accounteditor.h"
#include "docknavigation.h"
#include "emptyaccountsview.h"
#include "quickpage.h"
#include "viewstorefixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Refers to the plugin class by name, so that a static link keeps it; without it "import
// Quotaring" in bubbleHost could fail to load.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// The dock's page host in a bubble as wide as the editor's (384 with 9 of
// arrow room), with as much room as the page wants.
const QByteArray bubbleHost = R"(
import QtQuick
import Quotaring

Rectangle {
    property QtObject store
    property DockNavigation dock

    width: 375
    height: pages.height
    radius: 16
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.1)

    DockPageHost {
        id: pages
        width: parent.width
        view: parent.dock
        accountStore: parent.store
        projectStore: null
        dayStart: null
        maxHeight: 2000
    }
}
)";

}

// The editor as the dock shows it: what the form shows while it is edited,
// its keys, the Chrome profile menu and the removal alert; with
// QUOTARING_SCREENSHOTS=<folder> the pictures of each.
class TestAccountEditorView : public QObject, QuickPage {
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    // The page gets this as a plain pointer, so it has to outlive the page.
    std::unique_ptr<DockNavigation> m_dock;
    // Has no folder of its own, so it holds the default profile and is the account that the
    // "Already used by" refusal names.
    Account m_home;
    // Its long name has to fit into the removal alert's title without being cut.
    Account m_research;

    // The screen is set before the page is loaded, so the host comes up on it directly. True means
    // that the editor exists and its page is opaque, so callers can click at once.
    bool show(const Screen &screen)
    {
        m_dock->setScreen(screen);
        if (!QuickPage::show(bubbleHost, {{"store", QVariant::fromValue<QObject *>(m_store.get())},
                                          {"dock", QVariant::fromValue(m_dock.get())}}))
            return false;
        // An item can have active focus only in the active window, and type() waits for just that.
        window()->requestActivate();
        // Waiting runs the event loop, which lets the fade go on. After Qt's default timeout it
        // gives false, which fails the QVERIFY around show().
        return QTest::qWaitFor([this] {
            // The lookup has to come first: page() may give null while there is no editor, and &&
            // then keeps opacity() from being called on it.
            return root()->findChild<QQuickItem *>("accountEditor") && page()->opacity() == 1;
        });
    }

    // The bubble's page that holds the editor: it fades in when made.
    QQuickItem *page() const
    {
        QQuickItem *holder = item("accountEditor");
        // Climbs the visual parents to the first item that has a property named key;
        // indexOfProperty() gives -1 for an item without one. The result is null if no ancestor
        // has it.
        while (holder && holder->metaObject()->indexOfProperty("key") < 0)
            holder = holder->parentItem();
        return holder;
    }

    AccountEditor *editor() const { return item("accountEditor")->property("editor").value<AccountEditor *>(); }

    // Items of the window with this name, popups included, top to bottom.
    QList<QQuickItem *> shownItems(const QString &name) const
    {
        QList<QQuickItem *> found;
        // A std::function rather than auto, because the lambda calls itself through this name.
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            // Hidden items are searched too, but add nothing: isVisible() is false for everything
            // below a hidden parent.
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        // Starts at the window's content item and not at root(), since open popups lie in an
        // overlay beside the page.
        visit(window()->contentItem());
        // Each y() is relative to its own parent, so the positions are compared in the scene.
        // Callers pick menu rows by this order, such as at(3) for the last of four.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    // Replaces a field's text by typing, as a user does.
    void type(const QString &field, const QString &typed)
    {
        click(item(field));
        // The keys are sent to the window, which hands them to the item with focus, so typing must
        // not start before the field has it.
        QTRY_VERIFY(item(field)->hasActiveFocus());
        // Selects the whole text, so that one Backspace empties the field whatever was in it.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        // toLatin1() gives 0 for a character outside Latin-1, so typed has to stay within that
        // range.
        for (const QChar character : typed)
            QTest::keyClick(window(), character.toLatin1());
    }

public:
    TestAccountEditorView()
        : QuickPage(Lookup::children)
    {
    }

private slots:
    void init()
    {
        // The reset comes before the accounts, because the second one's folder is built from the
        // home path.
        StoreFixture::resetHome();
        m_home = Account{QUuid::createUuid(), "Home", "H", std::nullopt, std::nullopt};
        m_research = Account{QUuid::createUuid(), "Research & Development at Acme Corporation", "RD",
                             QDir::homePath() + "/.claude-research-and-development-at-acme", std::nullopt};
        // The order matters to the tests: Home is at index 0, the long-named account at 1, and an
        // added account comes last.
        m_store = StoreFixture::make({m_home, m_research});
        QVERIFY(m_store);
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
        startEngine();
    }

    // Closes the page while the dock and the store still exist, since its bindings read both.
    void cleanup()
    {
        closePage();
        m_dock.reset();
        m_store.reset();
    }

    void newAccount()
    {
        QVERIFY(show(Screen::edit(EmptyAccountsView::workAccount(), true)));
        QCOMPARE(text("screenTitle"), "Add Account");
        QCOMPARE(text("nameField"), "Work");
        QCOMPARE(text("badgeField"), "W");
        QCOMPARE(text("folderField"), "~/.claude-work");
        QVERIFY(!shows("removeButton"));
        QCOMPARE(text("saveButton"), "Add");
        QVERIFY(item("saveButton")->isEnabled());
        QCOMPARE(text("pickerButton"), "Default browser");

        // The folder follows the name, in lower case and with a hyphen for the space: "Work Stuff"
        // gives ~/.claude-work-stuff. The badge does not follow and stays W.
        type("nameField", "Work Stuff");
        QCOMPARE(text("folderField"), "~/.claude-work-stuff");
        QCOMPARE(text("badgeField"), "W");
        // Four letters are typed and three stay, the most a badge holds.
        type("badgeField", "WXYZ");
        QCOMPARE(text("badgeField"), "WXY");
        QVERIFY(shows("signInLine"));
        // This text is polled because it may settle after the typing has ended.
        QTRY_COMPARE(text("signInText"), "Not signed in yet \u2014 you can sign in after saving");
        QVERIFY(!shows("refusal"));
        QCOMPARE(text("keychainItem"),
                 "Login file: ~/.claude-work-stuff/.credentials.json");
        // The default button's white title too.
        QCOMPARE(unreadableTexts(), QStringList());
        picture("editor-new-account", Grab::untilHeightHolds);

        // Return adds it, and the main page shows.
        QTest::keyClick(window(), Qt::Key_Return);
        // Nothing waits here, so both the save and the change of screen have to happen within the
        // key event. The two accounts from init() become three.
        QCOMPARE(m_store->accounts().size(), 3);
        QCOMPARE(m_store->accounts().last().name, "Work Stuff");
        QCOMPARE(m_store->accounts().last().badge, "WXY");
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }

    void refusedFolders_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("name");
        // Home has no folder, so switching the default profile on claims the folder that Home
        // already uses.
        QTest::newRow("default profile taken")
            << true << "" << "Already used by \u201CHome\u201D. Each account needs its own folder."
            << "editor-already-used";
        // The slash at the end does not hide the folder. Home uses it too, but the hint about the
        // toggle takes precedence over "Already used by".
        QTest::newRow("default folder typed")
            << false << "~/.claude/" << "That's Claude Code's default folder \u2014 switch on the toggle above instead."
            << "editor-default-folder";
    }

    void refusedFolders()
    {
        QFETCH(bool, toggle);
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QFETCH(QString, name);
        QVERIFY(show(Screen::edit(EmptyAccountsView::personalAccount(), true)));
        if (toggle) {
            click(item("defaultProfileToggle"));
            // The default profile has a fixed folder, so there is no field for it while the toggle
            // is on.
            QVERIFY(!shows("folderField"));
        } else {
            type("folderField", folder);
        }
        QVERIFY(shows("refusal"));
        // The refusal takes the place of the sign-in line; the two are not shown together.
        QVERIFY(!shows("signInLine"));
        QCOMPARE(text("refusalText"), refusal);
        QVERIFY(!item("saveButton")->isEnabled());
        picture(name, Grab::untilHeightHolds);
        // Return from the name field adds nothing while the folder is refused.
        item("nameField")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        // The disabled button alone would not prove this, as Return is a second way to save.
        QCOMPARE(m_store->accounts().size(), 2);
        QVERIFY(shows("refusal"));
    }

    // Typing changes only the editor's copy, so the store still has the old name after Escape.
    // Leaving an existing account leads back to the settings, not to the main page.
    void escapeCancels()
    {
        QVERIFY(show(Screen::edit(m_research, false)));
        type("nameField", "Renamed");
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
        QCOMPARE(m_store->accounts().at(1).name, m_research.name);
    }

    void chromeProfileMenu()
    {
        // As with a screen reader listening: Qt Quick's controls set their roles only then.
        QAccessible::setActive(true);
        // Chrome's own list of profiles: info_cache maps a key such as "Profile 1" to a name and,
        // for some, an address. It is written before show(), so it is there however early the
        // editor reads it.
        writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/google-chrome/Local State",
                  R"({"profile":{"info_cache":{"Default":{"name":"Personal"},"Profile 1":{"name":"Work","user_name":"ann@acme.io"},)"
                  R"("Profile 2":{"name":"Research","user_name":"a.rather.long.label.address@engineering-department.example.com"}}}})");
        QVERIFY(show(Screen::edit(m_research, false)));
        QCOMPARE(text("pickerButton"), "Default browser");
        // A menu is an object but not an item, so it is looked up as a QObject.
        QObject *menu = root()->findChild<QObject *>("pickerMenu");
        click(item("pickerButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QStringList titles;
        for (QQuickItem *row : shownItems("pickerItem"))
            titles.append(row->property("text").toString());
        const QString longTitle = "Research \u2014 a.rather.long.label.address@engineering-department.example.com";
        // The default choice comes first and the profiles follow by title, so Research precedes
        // Work although the file has them the other way round. Without a user_name the title is
        // the name alone.
        QCOMPARE(titles, (QStringList{"Default browser", "Personal", longTitle, "Work \u2014 ann@acme.io"}));
        // The menu stays on the page; the long title shortens.
        QQuickItem *background = menu->property("background").value<QQuickItem *>();
        QTRY_VERIFY(root()->mapRectToScene(QRectF(0, 0, root()->width(), root()->height()))
                        .contains(background->mapRectToScene(QRectF(0, 0, background->width(), background->height()))));
        QVERIFY(shownItems("pickerItem").at(2)->property("contentItem").value<QQuickItem *>()->property("truncated").toBool());
        // It shortens only at the form's width, not the button's.
        QQuickItem *picker = item("pickerButton")->parentItem();
        // The picker fills its parent's width and the menu takes the picker's, which gives a long
        // title all the room there is.
        QCOMPARE(picker->width(), picker->parentItem()->width());
        QCOMPARE(background->width(), picker->width());
        // Opened by the pointer too, it starts on the current choice, highlighted.
        QQuickItem *current = shownItems("pickerItem").at(0);
        QTRY_VERIFY(current->hasActiveFocus());
        QVERIFY(current->property("visualFocus").toBool());
        // One highlight only: the pointer's while it is on another item.
        QQuickItem *pointed = shownItems("pickerItem").at(3);
        QTest::mouseMove(window(), pointed->mapToScene(QPointF(pointed->width() / 2, pointed->height() / 2)).toPoint());
        QTRY_VERIFY(pointed->property("lit").toBool());
        QVERIFY(!current->property("lit").toBool());
        // Keyboard focus does not follow the pointer: row 0 keeps it while row 3 is lit.
        QVERIFY(current->hasActiveFocus());
        picture("editor-chrome-profiles");
        // Screen readers hear the picker's title, and which choice is the current one.
        QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(background->parentItem());
        // The interface belongs to the item around the background, since the menu itself is no
        // item.
        QCOMPARE(popup->role(), QAccessible::Dialog);
        QCOMPARE(popup->text(QAccessible::Name), "Chrome profile");
        for (QQuickItem *row : shownItems("pickerItem")) {
            QAccessibleInterface *choice = QAccessible::queryAccessibleInterface(row);
            QCOMPARE(choice->role(), QAccessible::MenuItem);
            QVERIFY(choice->state().checkable);
            // The state is a one-bit field, so it is turned into a bool to compare like with like.
            QCOMPARE(bool(choice->state().checked), row == current);
        }

        // Escape with the menu open closes only the menu; it does not cancel.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);

        click(item("pickerButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        click(shownItems("pickerItem").at(3));
        QTRY_VERIFY(!menu->property("opened").toBool());
        // The editor keeps the profile's key, while the button shows its title.
        QCOMPARE(editor()->chromeProfile(), "Profile 1");
        QCOMPARE(text("pickerButton"), "Work \u2014 ann@acme.io");

        // It opens again on the new choice.
        click(item("pickerButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QTRY_VERIFY(shownItems("pickerItem").at(3)->hasActiveFocus());
        QVERIFY(QAccessible::queryAccessibleInterface(shownItems("pickerItem").at(3))->state().checked);
    }

    void removalIsConfirmed()
    {
        QVERIFY(show(Screen::edit(m_research, false)));
        QCOMPARE(text("screenTitle"), "Edit Account");
        QCOMPARE(text("saveButton"), "Save");
        // This name stays unsaved, and the alert's title below still has the stored one.
        type("nameField", "Edited");
        // The red titles of both Remove buttons read on their grey, on the page and on the alert.
        QCOMPARE(unreadableTexts(), QStringList());
        click(item("removeButton"));
        QVERIFY(shows("removeAlert"));
        QCOMPARE(text("removeTitle"), "Remove Research & Development at Acme Corporation from Quotaring?");
        QCOMPARE(text("removeMessage"),
                 "Only Quotaring forgets it. The Claude Code login in the profile folder is not touched.");
        QVERIFY(!item("removeTitle")->property("truncated").toBool());
        QCOMPARE(unreadableTexts(), QStringList());
        picture("editor-remove", Grab::untilHeightHolds);

        // Escape answers Cancel and leaves the editor open.
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!shows("removeAlert"));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);

        // The second round confirms. The whole list is compared afterwards, so Home has to be left
        // unchanged as well.
        click(item("removeButton"));
        click(item("confirmRemoveButton"));
        QCOMPARE(m_store->accounts(), QList<Account>{m_home});
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
    }
};

QUOTARING_GUI_TEST_MAIN(TestAccountEditorView)
#include "tst_accounteditorview.moc"
