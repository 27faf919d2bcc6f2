/*
 * Drives the projects page with real stores, folders and key presses, then checks what it shows,
 * what it tells a screen reader and what reaches the disk. Each test stores its accounts and
 * folders first, builds the stores next and shows the page last, because the page takes plain
 * pointers to the stores and reloads as it appears. The helpers find QML items by object name,
 * order them by their place in the scene and read their properties, so a test can compare whole
 * lists of texts at once. After each test the page closes before the stores it points to are
 * destroyed.
 */
#include "accountstorehelpers.h"
#include "colours.h"
#include "projectfolder.h"
#include "projectstore.h"
#include "quickpage.h"
#include "statedatabase.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QToolTip>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Pulls the statically linked QML module into the test program, so that "import Quotaring" in the
// host below finds its types.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// The projects page as the dock's bubble holds it: 331 wide without the
// arrow's room, padded 14, on the bubble's dark grey.
const QByteArray pageHost = R"(
import QtQuick
import Quotaring

Rectangle {
    property QtObject accountStore
    property QtObject projectStore

    width: 331
    height: page.implicitHeight + 28
    radius: 16
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.1)

    ProjectsBubble {
        id: page
        x: 14
        y: 14
        width: parent.width - 28
        accountStore: parent.accountStore
        projectStore: parent.projectStore
    }
}
)";

// Creates the folder on disk and returns its path. An existing folder is no error, so a name may
// be asked for twice.
QString projectFolder(const QString &name)
{
    const QString path = testHome().home() + "/code/" + name;
    QDir().mkpath(path);
    return path;
}

}

// The projects page over real stores, real folders, a real git repository and
// a real editor database; with QUOTARING_SCREENSHOTS=<folder> its pictures.
class TestProjectsView : public QObject, QuickPage
{
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    // Declared after the account store and reset before it in cleanup, so the two go in the
    // reverse of the order they were made in.
    std::unique_ptr<ProjectStore> m_projects;
    // Both accounts are built anew before each test, so a test may change one, as
    // menusStayOnThePage does with the name.
    Account m_work;
    Account m_side;
    // The file the fake editor appends to. Its path is set once, and the file is removed before
    // each test, so a test reads only its own lines.
    QString m_editorLog;

    // Writes accounts and pinned folders before it builds the stores. Tests that need makeFolders
    // pass an empty list here, store the real list later and then replace m_projects.
    void makeStores(const QList<Account> &accounts, const QStringList &pinned)
    {
        storeAccountList(accounts);
        Settings().setStringList("projects.v1", pinned);
        m_store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*m_store));
        m_projects = std::make_unique<ProjectStore>();
    }

    // Shows the page; it starts its first reload as it comes on screen.
    bool show()
    {
        // The host declares both properties as QtObject, hence the casts to QObject pointers. The
        // stores stay owned by this class and have to outlive the page.
        return QuickPage::show(pageHost, {{"accountStore", QVariant::fromValue<QObject *>(m_store.get())},
                                          {"projectStore", QVariant::fromValue<QObject *>(m_projects.get())}});
    }

    // Loaded and laid out: the list makes the rows in sight as it lays out.
    bool showLoaded()
    {
        // Each step runs only if the one before it succeeded. The wait relies on the reload having
        // begun by the time show returns: with isLoading still false, qWaitFor would end at once
        // and the rows would be looked for too early.
        return show() && QTest::qWaitFor([&] { return !m_projects->isLoading(); }, 20000) && waitForPolish();
    }

    // The shown texts with the name, top to bottom: the list makes its rows in any order.
    QStringList texts(const QString &name) const
    {
        // Items that exist but are hidden are left out, so the result is what a user could read
        // and not all that the page has made.
        QList<QQuickItem *> shown;
        for (QQuickItem *found : all(name)) {
            if (found->isVisible())
                shown.append(found);
        }
        // The items have different parents, so their own y values can't be compared; scene
        // positions can. Items at the same height keep the order they were found in.
        std::stable_sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList textsShown;
        for (QQuickItem *found : shown)
            textsShown.append(found->property("text").toString());
        return textsShown;
    }

    // The row whose folder has this name.
    QQuickItem *row(const QString &folderName) const
    {
        // Finds the name label first, then climbs to the nearest ancestor that has a "row"
        // property, which is the row itself. Only rows the list has made can be found, so a folder
        // scrolled far out of sight gives null and a warning. Of two folders with the same name,
        // the first one found wins.
        for (QQuickItem *name : all("name")) {
            if (name->property("text").toString() == folderName) {
                QQuickItem *found = name;
                while (found && !found->property("row").isValid())
                    found = found->parentItem();
                return found;
            }
        }
        qWarning("no row %s", qPrintable(folderName));
        return nullptr;
    }

    // Looks under the one row only, since each row repeats the same object names. Null means that
    // either the row or the item in it is missing.
    QQuickItem *inRow(const QString &folderName, const QString &name) const
    {
        QQuickItem *found = row(folderName);
        return found ? all(name, found).value(0) : nullptr;
    }

    // A Qt Quick popup is a QObject and not an item, so it is found among the root's object
    // children instead of in the visual tree.
    QObject *menu(const QString &name) const { return root()->findChild<QObject *>(name); }

    // The shown titles of an open menu, a divider as the empty text.
    QList<QQuickItem *> menuEntries(QObject *menu) const
    {
        // An open popup shows its items under its own content item, so the search starts there and
        // not at the page.
        return all("menuItem", menu->property("contentItem").value<QQuickItem *>());
    }

    // Dividers keep their place in the list, so a comparison also checks where they stand: the
    // pinned row's menu has one between "Show in File Manager" and "Remove from List".
    QStringList menuTitles(QObject *menu) const
    {
        QStringList titles;
        for (QQuickItem *entry : menuEntries(menu))
            titles.append(entry->property("divider").toBool() ? QString() : entry->property("text").toString());
        return titles;
    }

    // Opens a row's picker or open menu with its button, as a click does.
    QObject *open(const QString &folderName, const QString &button, const QString &menuName)
    {
        // Emits the button's clicked signal directly, so no pointer position matters. "opened"
        // becomes true only once the popup's opening transition has ended, so its entries can be
        // read and measured after the wait. Null means it never opened in time.
        QMetaObject::invokeMethod(inRow(folderName, button), "clicked");
        QObject *opened = menu(menuName);
        if (!QTest::qWaitFor([&] { return opened->property("opened").toBool(); }))
            return nullptr;
        return opened;
    }

    void choose(QObject *menu, const QString &title)
    {
        for (QQuickItem *entry : menuEntries(menu)) {
            if (entry->property("text").toString() == title) {
                QMetaObject::invokeMethod(entry, "clicked");
                return;
            }
        }
        // QFAIL marks the test as failed but returns from this helper only; the calling test goes
        // on with its next line.
        QFAIL(qPrintable("no menu item " + title));
    }

    // Whether the item lies inside the page's own bounds.
    bool insidePage(QQuickItem *shown) const
    {
        // The 14 and 28 repeat the padding in pageHost and must change with it. At 331 wide the
        // area runs from 14 to 317 across. Both rectangles are taken to scene coordinates because
        // a menu's items don't sit below the page's root. Touching the edge still counts as
        // inside.
        const QRectF area = root()->mapRectToScene(QRectF(14, 14, root()->width() - 28, root()->height() - 28));
        const QRectF rect = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return area.contains(rect);
    }

    // Folders of each kind a user has: a pinned git repository whose settings
    // name Work, a long-named pinned folder without settings, and two recent
    // folders of Cursor: one naming a profile no account uses, one unreadable.
    struct Folders {
        // Paths only: nothing is pinned until a test writes them to projects.v1.
        QString repository, longName, client, legacy;
    };

    // Reads m_work, so init must have set it, including its configDir, which is used here
    // unchecked. Tests call this before they build the ProjectStore that the page will show.
    Folders makeFolders()
    {
        Folders folders{projectFolder("quotaring"), projectFolder("a-very-long-project-folder-name-for-the-dock"),
                        projectFolder("client-site"), projectFolder("legacy")};
        writeFile(settingsFile(folders.repository),
                  "{\"quotaring.configDir\": \"" + m_work.configDir->toUtf8() + "\"}");
        trackInGit(folders.repository);
        // Neither account uses this profile, which is why bothSections expects the label "Other"
        // for this row.
        writeFile(settingsFile(folders.client), "{\"quotaring.configDir\": \"~/.claude-old\"}");
        // Valid JSON, but an array at the top level where an object is needed, which makes the row
        // show its warning.
        writeFile(settingsFile(folders.legacy), "[\"not an object\"]");
        // The order counts. While the repository is pinned, the recent rows are client-site and
        // legacy; once it is removed from the list it comes back between them, as openMenu checks.
        makeStateDatabase(cursorDatabase(), historyOf(urisOf({folders.client, folders.repository, folders.legacy})));
        return folders;
    }

public:
    // Rows made by a Qt Quick view are reached through their visual parent and not as QObject
    // children of the list, so items are looked up in the visual tree.
    TestProjectsView()
        : QuickPage(Lookup::visualTree)
    {
    }

private slots:
    // Runs once, before the first init.
    void initTestCase()
    {
        // A fake Cursor on PATH: the open item names it, and it records what it opens.
        const QString tools = testHome().home() + "/../tools";
        // The script is written once while init resets the home before each test, so it is kept
        // beside the home and not in it.
        m_editorLog = tools + "/opened";
        writeScript(tools + "/cursor", "#!/bin/sh\necho \"$@\" >> '" + m_editorLog.toUtf8() + "'\n");
        // The fake comes first, so it wins over an installed editor, and the rest of PATH stays
        // usable for other programs.
        qputenv("PATH", (tools + ":" + qEnvironmentVariable("PATH")).toUtf8());
    }

    void init()
    {
        resetHome();
        QFile::remove(m_editorLog);
        // Fixed ids, so the pictures keep their colours.
        m_work = Account{QUuid("A1B2C3D4-0000-4000-8000-000000000001"), "Work", "W", profilePath(".claude-work"), {}};
        m_side = Account{QUuid("A1B2C3D4-0000-4000-8000-000000000003"), "Side projects", "S",
                         profilePath(".claude-side"), {}};
        startEngine();
    }

    // The order matters: the page holds plain pointers to both stores, so it closes first.
    // m_projects is still null if a test stopped before it was built, hence the check.
    void cleanup()
    {
        closePage();
        // Let a reload still running end before its store goes.
        if (m_projects)
            QTRY_VERIFY(!m_projects->isLoading());
        m_projects.reset();
        m_store.reset();
    }

    void withoutAccountsTheHintReplacesTheLists()
    {
        // One folder is pinned, so the hidden list below is due to the missing accounts and not to
        // a lack of folders. Adding a folder stays possible.
        makeStores({}, {projectFolder("quotaring")});
        QVERIFY(showLoaded());
        QCOMPARE(m_projects->pinned().size(), 1);
        QVERIFY(shows("intro"));
        QVERIFY(shows("noAccountsHint"));
        QVERIFY(!shows("projectList"));
        QVERIFY(!shows("emptyState"));
        QVERIFY(shows("addFolder"));
        picture("projects-no-accounts");
    }

    void emptyStateWaitsForTheReload()
    {
        makeStores({m_work}, {});
        QVERIFY(showLoaded());
        QVERIFY(shows("noProjects"));
        QVERIFY(!shows("loadingIndicator"));
        QVERIFY(!shows("noAccountsHint"));
        picture("projects-empty");

        // While a reload runs with both lists empty, only the indicator shows.
        QList<bool> onlyIndicator;
        // Looks at the page inside the signal, as the loading state may be over before the test
        // gets its next turn.
        const auto watch = connect(m_projects.get(), &ProjectStore::isLoadingChanged, this, [&] {
            if (m_projects->isLoading())
                onlyIndicator.append(item("loadingIndicator")->isVisible() && !item("noProjects")->isVisible());
        });
        m_projects->reload();
        QTRY_VERIFY(!m_projects->isLoading());
        // The slot writes to a local list by reference, so it must not outlive this test; cleanup
        // still waits on the same store.
        disconnect(watch);
        // Exactly one entry: the reload started once, and at that moment the indicator was visible
        // and the empty text was not.
        QCOMPARE(onlyIndicator, QList<bool>{true});
        QVERIFY(shows("noProjects"));
    }

    void bothSections()
    {
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        Settings().setStringList("projects.v1", {folders.repository, folders.longName});
        // Replaces the store that makeStores built while the pinned list was still empty. This has
        // to come before the page is shown, since the page keeps the pointer it is given.
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        QVERIFY(shows("pinnedSection"));
        QVERIFY(shows("recentSection"));
        // Pinned folders come first in their stored order, then the recent ones in the editor's
        // order. The repository is in both lists and appears once, as pinned.
        QCOMPARE(texts("name"), (QStringList{"quotaring", folders.longName.section('/', -1), "client-site", "legacy"}));
        QCOMPARE(texts("path").first(), "~/code/quotaring");
        // Up to 46 × 4 + 50 for 4 rows, but no taller than they are: the
        // footer follows the last row.
        QQuickItem *list = item("projectList");
        QTRY_COMPARE(list->height(), item("projectRows")->property("contentHeight").toReal());
        // The lower bound rules out a collapsed list, whose height of 0 would also equal a content
        // height of 0 above.
        QVERIFY(list->height() > 150 && list->height() <= 234);
        // The footer's top in the list's own coordinates, so taking off the list's height leaves
        // the gap between them. With a list 200 high and a footer at 212 the gap is 12, within the
        // 16 allowed.
        const qreal footer = item("addFolder")->mapToItem(list, QPointF(0, 0)).y();
        QVERIFY2(footer - list->height() <= 16, qPrintable(QString::number(footer - list->height())));

        QVERIFY(isShown(inRow("quotaring", "trackedInGit")));
        QVERIFY(isShown(inRow("quotaring", "avatarBadge")));
        // The label is the account's letter when the settings name a known profile, "Default" when
        // there are no settings, and "Other" when no account uses the profile.
        QCOMPARE(inRow("quotaring", "pickerLabel")->property("text").toString(), "W");
        QCOMPARE(inRow(folders.longName.section('/', -1), "pickerLabel")->property("text").toString(), "Default");
        QVERIFY(isShown(inRow(folders.longName.section('/', -1), "avatarFolder")));
        QCOMPARE(inRow("client-site", "pickerLabel")->property("text").toString(), "Other");
        QVERIFY(!isShown(inRow("client-site", "trackedInGit")));
        // Unreadable: the warning instead of the picker; the open menu stays.
        QVERIFY(isShown(inRow("legacy", "unreadable")));
        QVERIFY(!isShown(inRow("legacy", "pickerButton")));
        QVERIFY(isShown(inRow("legacy", "openMenuButton")));
        // A long name gives way: the picker and the menu button stay inside the page.
        QVERIFY(insidePage(inRow(folders.longName.section('/', -1), "pickerButton")));
        QVERIFY(insidePage(inRow(folders.longName.section('/', -1), "openMenuButton")));
        // No account has been chosen yet, so there is no result to report.
        QVERIFY(!shows("banner"));
        picture("projects-list");
    }

    // With 200 rows the list makes only the rows in sight and a few past its
    // edges, yet Tab and Shift+Tab reach every row's controls in order, each
    // scrolled into sight, and the focused row stays while it scrolls away.
    void aLongListMakesOnlyTheRowsInSight()
    {
        makeStores({m_work, m_side}, {});
        // The leading :: is needed: the member makeFolders hides the helper of the same name that
        // takes a prefix and a count.
        const QStringList pinned = ::makeFolders("pinned", 188);
        const QStringList recent = ::makeFolders("recent", 12);
        makeStateDatabase(cursorDatabase(), historyOf(urisOf(recent)));
        Settings().setStringList("projects.v1", pinned);
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());
        QTRY_COMPARE(texts("name").value(0), "pinned0");
        // 400 high: 9 rows of 46 in sight, 2 more past each edge, and the focused one.
        const int screenful = 14;
        // Each row has one open menu button, and hidden ones are found too, so this counts the
        // rows that exist and not just those in sight.
        const auto made = [this] { return int(all("openMenuButton").size()); };
        QCOMPARE_LE(made(), screenful);
        picture("projects-long-list");

        // Two controls for each of the 200 rows, so 400 names in the order Tab should visit them.
        QStringList controls;
        for (const QString &folder : pinned + recent)
            controls << "Account for " + folderName(folder) + ": Default" << "Open " + folderName(folder);
        QQuickItem *list = item("projectList");
        // Says in words what is wrong instead of failing on the spot, so comparing the lists shows
        // which step went astray. A control that is only partly in sight counts as hidden.
        const auto focusedName = [&] {
            QQuickItem *focused = window()->activeFocusItem();
            if (!focused)
                return QString();
            const QRectF area = focused->mapRectToItem(list, QRectF(0, 0, focused->width(), focused->height()));
            if (area.top() < 0 || area.bottom() > list->height())
                return "hidden: " + focused->objectName();
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(focused);
            return control ? control->text(QAccessible::Name) : "not a control: " + focused->objectName();
        };
        inRow("pinned0", "pickerButton")->forceActiveFocus(Qt::TabFocusReason);
        QStringList forward;
        // Reads first and then presses Tab, so the last of the 400 presses leaves the list and
        // lands on the button below it.
        for (int i = 0; i < controls.size(); ++i) {
            forward.append(focusedName());
            QTest::keyClick(window(), Qt::Key_Tab);
        }
        QCOMPARE(forward, controls);
        QCOMPARE(window()->activeFocusItem()->objectName(), "addFolder");
        QCOMPARE_LE(made(), screenful);
        QStringList backward;
        // Starts on that button, so here the key comes before the reading. Prepending turns the
        // backward walk into forward order, and the focus ends on the first row's picker, which
        // the next step relies on.
        for (int i = 0; i < controls.size(); ++i) {
            QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(focusedName());
        }
        QCOMPARE(backward, controls);

        // Scrolled far away, the focused row stays, and Tab goes on from it.
        item("projectRows")->setProperty("contentY", 5000);
        // 5000 is more than 100 rows of 46 further down, far past the few kept beyond the edges.
        // The first row is still found only because it holds the focus.
        QVERIFY(inRow("pinned0", "pickerButton")->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        // A plain name, without "hidden: ", also shows that Tab scrolled the row back into sight.
        QCOMPARE(focusedName(), "Open pinned0");
        QCOMPARE_LE(made(), screenful);
    }

    // The marks that explain a row are read in its place: Tab and Shift+Tab
    // stop at each, a screen reader hears what it means, and its help tag
    // shows while the keyboard is on it.
    void theMarksAreReadInTabOrder()
    {
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        const QString longName = folders.longName.section('/', -1);
        Settings().setStringList("projects.v1", {folders.repository, folders.longName});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());
        QTRY_VERIFY(isShown(inRow("legacy", "unreadable")));

        const QString shared = "This project's .vscode/settings.json is shared in git \u2014 switching accounts will "
                               "show up as a change there.";
        const QString unreadable =
            "Its .vscode/settings.json couldn't be read safely. Use the switcher inside Cursor for this one.";
        // Nine stops: three for the repository with its git mark, and two for each other row. In
        // the last row the warning takes the picker's place.
        const QStringList stops{"image: Shared in git | " + shared,
                                "Account for quotaring: W",
                                "Open quotaring",
                                "Account for " + longName + ": Default",
                                "Open " + longName,
                                "Account for client-site: Other",
                                "Open client-site",
                                "image: Warning | " + unreadable,
                                "Open legacy"};
        // Only images add their description, because a mark's meaning is in there while a
        // control's name says enough.
        const auto focused = [this] {
            QQuickItem *control = window()->activeFocusItem();
            QAccessibleInterface *stop = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
            if (!stop)
                return QString("not accessible");
            const QString description = stop->text(QAccessible::Description);
            return (stop->role() == QAccessible::Graphic ? "image: " : "") + stop->text(QAccessible::Name)
                + (stop->role() == QAccessible::Graphic ? " | " + description : QString());
        };
        // One step back from the button below the list lands on the last stop, so the loop can
        // read before it moves.
        item("addFolder")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QStringList backward;
        for (int i = 0; i < stops.size(); ++i) {
            backward.prepend(focused());
            QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(backward, stops);
        // The backward walk ended one step before the first mark, so the focus is put back on it.
        inRow("quotaring", "trackedInGit")->forceActiveFocus(Qt::TabFocusReason);
        QStringList forward;
        for (int i = 0; i < stops.size(); ++i) {
            forward.append(focused());
            // Stops 0 and 7 are the two marks. Their help tags are awaited before the next Tab,
            // which would take the focus away.
            if (i == 0)
                QTRY_COMPARE(QToolTip::text(), shared);
            if (i == 7)
                QTRY_COMPARE(QToolTip::text(), unreadable);
            QTest::keyClick(window(), Qt::Key_Tab);
        }
        QCOMPARE(forward, stops);
        QCOMPARE(window()->activeFocusItem()->objectName(), "addFolder");
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void pickerWritesTheChoice()
    {
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        Settings().setStringList("projects.v1", {folders.repository, folders.longName});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());
        const QString longName = folders.longName.section('/', -1);

        QObject *picker = open(longName, "pickerButton", "accountPicker");
        QVERIFY(picker);
        // The default comes first, then the accounts in stored order, each as its letter, a dot
        // and its name.
        QCOMPARE(menuTitles(picker), (QStringList{"Default profile", "W \u00B7 Work", "S \u00B7 Side projects"}));
        QList<bool> checks;
        for (QQuickItem *entry : menuEntries(picker))
            checks.append(entry->property("checked").toBool());
        // The folder has no settings file, so the default is the checked entry.
        QCOMPARE(checks, (QList<bool>{true, false, false}));
        QTRY_VERIFY(insidePage(picker->property("contentItem").value<QQuickItem *>()));
        picture("projects-picker");

        // The checked item starts nothing; the next choice is the only change.
        QSignalSpy changes(m_projects.get(), &ProjectStore::lastChangeChanged);
        choose(picker, "Default profile");
        QVERIFY(!picker->property("opened").toBool());
        QVERIFY(open(longName, "pickerButton", "accountPicker"));
        choose(picker, "S \u00B7 Side projects");
        QTRY_COMPARE(texts("bannerText"),
                     QStringList{longName + " \u2192 Side projects. If it's open in Cursor, reload that window."});
        QTRY_COMPARE(inRow(longName, "pickerLabel")->property("text").toString(), "S");
        QCOMPARE(changes.count(), 1);
        // Looks for the key and the path separately, so the file's layout is free to differ.
        QVERIFY(readFile(settingsFile(folders.longName)).contains("\"quotaring.configDir\""));
        QVERIFY(readFile(settingsFile(folders.longName)).contains(m_side.configDir->toUtf8()));
        QVERIFY(shows("banner"));
        picture("projects-changed");
    }

    void failedChoiceShowsTheErrorOnly()
    {
        makeStores({m_work, m_side}, {});
        // The folder itself exists, so it gets a normal row with a picker, and the trouble starts
        // only when a choice is written.
        const QString blocked = projectFolder("blocked");
        // A file where the settings folder belongs: the write fails.
        writeFile(blocked + "/.vscode", "");
        const QString fine = projectFolder("fine");
        Settings().setStringList("projects.v1", {fine, blocked});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        choose(open("fine", "pickerButton", "accountPicker"), "W \u00B7 Work");
        // The first six characters are "fine", a space and the arrow. This success has to come
        // first, so that there is an earlier change the error must displace.
        QTRY_COMPARE(texts("bannerText").value(0).left(6), "fine \u2192");
        choose(open("blocked", "pickerButton", "accountPicker"), "W \u00B7 Work");
        QTRY_VERIFY(texts("bannerText").value(0).startsWith("blocked: "));
        // The earlier change is still stored, yet the banner shows the error: the page prefers it
        // over the last change.
        QVERIFY(m_projects->lastChange().has_value());
        // Compares the colours as text with their alpha, since QColor's own comparison also
        // depends on how each colour was specified.
        QCOMPARE(item("bannerText")->property("color").value<QColor>().name(QColor::HexArgb),
                 statusRed().name(QColor::HexArgb));
        picture("projects-error");
    }

    void openMenu()
    {
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        Settings().setStringList("projects.v1", {folders.repository, folders.longName});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        QObject *recent = open("client-site", "openMenuButton", "openMenu");
        QVERIFY(recent);
        // A recent folder has no "Remove from List", as it isn't in the stored list.
        QCOMPARE(menuTitles(recent), (QStringList{"Open in Cursor", "Show in File Manager"}));
        choose(recent, "Open in Cursor");
        // The whole file is compared, so the editor must have been started exactly once and with
        // this path alone. The wait gives the script time to run.
        QTRY_COMPARE(readFile(m_editorLog), folders.client.toUtf8() + "\n");

        QObject *pinned = open("quotaring", "openMenuButton", "openMenu");
        QVERIFY(pinned);
        QCOMPARE(menuTitles(pinned), (QStringList{"Open in Cursor", "Open Claude Code in Terminal (Work)",
                                                  "Show in File Manager", "", "Remove from List"}));
        QTRY_VERIFY(insidePage(pinned->property("contentItem").value<QQuickItem *>()));
        picture("projects-menu");

        // Removed, the repository goes back among Cursor's recent folders.
        choose(pinned, "Remove from List");
        QTRY_COMPARE(m_projects->pinned().size(), 1);
        // The count is awaited first; this then makes sure that the right folder went.
        QCOMPARE(m_projects->pinnedPaths(), QStringList{folders.longName});
        QTRY_COMPARE(texts("name"),
                     (QStringList{folders.longName.section('/', -1), "client-site", "quotaring", "legacy"}));
    }

    // However long the account's name, the menu stays on the page and its long item shortens.
    void menusStayOnThePage_data()
    {
        QTest::addColumn<QString>("name");
        // Whether the item that carries the account's name is expected to be cut short.
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short") << "Work" << false;
        QTest::newRow("default profile") << "Claude (default)" << true;
        QTest::newRow("emoji and CJK") << "Acme Research \U0001F680 \u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0" << true;
    }

    void menusStayOnThePage()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        // Must come before makeStores, which writes the account list; init brings the usual name
        // back for the next test.
        m_work.name = name;
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        Settings().setStringList("projects.v1", {folders.repository});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        QObject *menu = open("quotaring", "openMenuButton", "openMenu");
        QVERIFY(menu);
        // Measures the background, as it is the menu's visible frame, and waits until the menu has
        // settled in its place.
        QTRY_VERIFY(insidePage(menu->property("background").value<QQuickItem *>()));
        QList<bool> cut;
        for (QQuickItem *title : all("menuItemTitle", menu->property("contentItem").value<QQuickItem *>())) {
            if (title->isVisible()) {
                cut.append(title->property("truncated").toBool());
                QVERIFY(insidePage(title));
            }
        }
        // Four visible titles: open in the editor, open in the terminal, show in the file manager,
        // remove. The divider adds none, and only the second contains the account's name.
        QCOMPARE(cut, (QList<bool>{false, shortened, false, false}));
        if (shortened)
            picture("projects-menu-long-name");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's code for it is included after the
// class.
QUOTARING_GUI_TEST_MAIN(TestProjectsView)
#include "tst_projectsview.moc"
