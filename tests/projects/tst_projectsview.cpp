#include "../core/storefixture.h"
#include "colours.h"
#include "projectfolder.h"
#include "projectstore.h"
#include "statedatabase.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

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

QString projectFolder(const QString &name)
{
    const QString path = testHome().home() + "/code/" + name;
    QDir().mkpath(path);
    return path;
}

// The items of the visual tree below `item` with this name, in tree order.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

QList<QQuickItem *> itemsNamed(QQuickItem *below, const QString &name)
{
    QList<QQuickItem *> found;
    collect(below, name, found);
    return found;
}

bool isShown(QQuickItem *item)
{
    return item && item->isVisible() && item->height() > 0;
}

}

// The projects page over real stores, real folders, a real git repository and
// a real editor database; with QUOTARING_SCREENSHOTS=<folder> its pictures.
class TestProjectsView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<ProjectStore> m_projects;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
    QStringList m_warnings;
    Account m_work;
    Account m_side;
    QString m_editorLog;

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
        QQmlComponent component(m_engine.get());
        component.setData(pageHost, QUrl("qrc:/host.qml"));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        m_root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{"accountStore", QVariant::fromValue<QObject *>(m_store.get())},
             {"projectStore", QVariant::fromValue<QObject *>(m_projects.get())}}));
        if (!m_root)
            return false;
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Qt::transparent);
        m_root->setParentItem(m_window->contentItem());
        m_root->setParent(m_window.get());
        m_window->resize(int(m_root->width()), int(m_root->height()));
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    bool showLoaded()
    {
        return show() && QTest::qWaitFor([&] { return !m_projects->isLoading(); }, 20000);
    }

    QQuickItem *item(const QString &name) const
    {
        const QList<QQuickItem *> found = itemsNamed(m_root, name);
        if (found.isEmpty())
            qWarning("no item %s", qPrintable(name));
        return found.value(0);
    }

    bool shows(const QString &name) const { return isShown(item(name)); }

    QStringList texts(const QString &name) const
    {
        QStringList all;
        for (QQuickItem *found : itemsNamed(m_root, name)) {
            if (found->isVisible())
                all.append(found->property("text").toString());
        }
        return all;
    }

    // The row whose folder has this name.
    QQuickItem *row(const QString &folderName) const
    {
        for (QQuickItem *name : itemsNamed(m_root, "name")) {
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

    QQuickItem *inRow(const QString &folderName, const QString &name) const
    {
        return itemsNamed(row(folderName), name).value(0);
    }

    QObject *menu(const QString &name) const { return m_root->findChild<QObject *>(name); }

    // The shown titles of an open menu, a divider as the empty text.
    QList<QQuickItem *> menuEntries(QObject *menu) const
    {
        return itemsNamed(menu->property("contentItem").value<QQuickItem *>(), "menuItem");
    }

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
        QFAIL(qPrintable("no menu item " + title));
    }

    // Whether the item lies inside the page's own bounds.
    bool insidePage(QQuickItem *shown) const
    {
        const QRectF area = m_root->mapRectToScene(QRectF(14, 14, m_root->width() - 28, m_root->height() - 28));
        const QRectF rect = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return area.contains(rect);
    }

    void picture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        m_window->resize(int(m_root->width()), int(m_root->height()));
        QTRY_COMPARE(m_window->height(), int(m_root->height()));
        QDir().mkpath(folder);
        QVERIFY(m_window->grabWindow().save(folder + "/" + name + ".png"));
    }

    // Folders of each kind a user has: a pinned git repository whose settings
    // name Work, a long-named pinned folder without settings, and two recent
    // folders of Cursor: one naming a profile no account uses, one unreadable.
    struct Folders {
        QString repository, longName, client, legacy;
    };

    Folders makeFolders()
    {
        Folders folders{projectFolder("quotaring"), projectFolder("a-very-long-project-folder-name-for-the-dock"),
                        projectFolder("client-site"), projectFolder("legacy")};
        writeFile(settingsFile(folders.repository),
                  "{\"quotaring.configDir\": \"" + m_work.configDir->toUtf8() + "\"}");
        trackInGit(folders.repository);
        writeFile(settingsFile(folders.client), "{\"quotaring.configDir\": \"~/.claude-old\"}");
        writeFile(settingsFile(folders.legacy), "[\"not an object\"]");
        makeStateDatabase(cursorDatabase(), historyOf(urisOf({folders.client, folders.repository, folders.legacy})));
        return folders;
    }

private slots:
    void initTestCase()
    {
        // A fake Cursor on PATH: the open item names it, and it records what it opens.
        const QString tools = testHome().home() + "/../tools";
        m_editorLog = tools + "/opened";
        writeScript(tools + "/cursor", "#!/bin/sh\necho \"$@\" >> '" + m_editorLog.toUtf8() + "'\n");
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
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_warnings.append(warning.toString());
        });
    }

    void cleanup()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
        m_warnings.clear();
        m_window.reset();
        m_root = nullptr;
        m_engine.reset();
        // Let a reload still running end before its store goes.
        if (m_projects)
            QTRY_VERIFY(!m_projects->isLoading());
        m_projects.reset();
        m_store.reset();
    }

    void withoutAccountsTheHintReplacesTheLists()
    {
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
        const auto watch = connect(m_projects.get(), &ProjectStore::isLoadingChanged, this, [&] {
            if (m_projects->isLoading())
                onlyIndicator.append(item("loadingIndicator")->isVisible() && !item("noProjects")->isVisible());
        });
        m_projects->reload();
        QTRY_VERIFY(!m_projects->isLoading());
        disconnect(watch);
        QCOMPARE(onlyIndicator, QList<bool>{true});
        QVERIFY(shows("noProjects"));
    }

    void bothSections()
    {
        makeStores({m_work, m_side}, {});
        const Folders folders = makeFolders();
        Settings().setStringList("projects.v1", {folders.repository, folders.longName});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        QVERIFY(shows("pinnedSection"));
        QVERIFY(shows("recentSection"));
        QCOMPARE(texts("name"), (QStringList{"quotaring", folders.longName.section('/', -1), "client-site", "legacy"}));
        QCOMPARE(texts("path").first(), "~/code/quotaring");
        // 4 rows: 46 × 4 + 50.
        QTRY_COMPARE(item("projectList")->height(), 234.0);

        QVERIFY(isShown(inRow("quotaring", "trackedInGit")));
        QVERIFY(isShown(inRow("quotaring", "avatarBadge")));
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
        QVERIFY(!shows("banner"));
        picture("projects-list");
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
        QCOMPARE(menuTitles(picker), (QStringList{"Default profile", "W \u00B7 Work", "S \u00B7 Side projects"}));
        QList<bool> checks;
        for (QQuickItem *entry : menuEntries(picker))
            checks.append(entry->property("checked").toBool());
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
        QVERIFY(readFile(settingsFile(folders.longName)).contains("\"quotaring.configDir\""));
        QVERIFY(readFile(settingsFile(folders.longName)).contains(m_side.configDir->toUtf8()));
        QVERIFY(shows("banner"));
        picture("projects-changed");
    }

    void failedChoiceShowsTheErrorOnly()
    {
        makeStores({m_work, m_side}, {});
        const QString blocked = projectFolder("blocked");
        // A file where the settings folder belongs: the write fails.
        writeFile(blocked + "/.vscode", "");
        const QString fine = projectFolder("fine");
        Settings().setStringList("projects.v1", {fine, blocked});
        m_projects = std::make_unique<ProjectStore>();
        QVERIFY(showLoaded());

        choose(open("fine", "pickerButton", "accountPicker"), "W \u00B7 Work");
        QTRY_COMPARE(texts("bannerText").value(0).left(6), "fine \u2192");
        choose(open("blocked", "pickerButton", "accountPicker"), "W \u00B7 Work");
        QTRY_VERIFY(texts("bannerText").value(0).startsWith("blocked: "));
        QVERIFY(m_projects->lastChange().has_value());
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
        QCOMPARE(menuTitles(recent), (QStringList{"Open in Cursor", "Show in Finder"}));
        choose(recent, "Open in Cursor");
        QTRY_COMPARE(readFile(m_editorLog), folders.client.toUtf8() + "\n");

        QObject *pinned = open("quotaring", "openMenuButton", "openMenu");
        QVERIFY(pinned);
        QCOMPARE(menuTitles(pinned), (QStringList{"Open in Cursor", "Open Claude Code in Terminal (Work)",
                                                  "Show in Finder", "", "Remove from List"}));
        QTRY_VERIFY(insidePage(pinned->property("contentItem").value<QQuickItem *>()));
        picture("projects-menu");

        // Removed, the repository goes back among Cursor's recent folders.
        choose(pinned, "Remove from List");
        QTRY_COMPARE(m_projects->pinned().size(), 1);
        QCOMPARE(m_projects->pinnedPaths(), QStringList{folders.longName});
        QTRY_COMPARE(texts("name"),
                     (QStringList{folders.longName.section('/', -1), "client-site", "quotaring", "legacy"}));
    }
};

QUOTARING_GUI_TEST_MAIN(TestProjectsView)
#include "tst_projectsview.moc"
