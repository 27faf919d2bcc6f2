/*
 * Lays the settings page out over a real account store in a small QML host, drives it with clicks,
 * keys and scrolling, and compares what the items show with what the store, the navigation and the
 * disk then hold. In most tests open() builds the objects from a list of accounts and show() hands
 * them to the host as properties, so open() has to come first. The checks then find items by
 * object name. Before each test init() clears what an earlier one left on disk, and after it
 * cleanup() closes the page before freeing the objects it is bound to. inTheDock() works on a
 * whole dock fixture instead and leaves those objects unmade.
 */
#include "../dock/dockfixture.h"
#include "daystart.h"
#include "docknavigation.h"
#include "fakeeditors.h"
#include "hotkeysetting.h"
#include "hotkeystatus.h"
#include "quickpage.h"
#include "text.h"
#include "urlcatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QFileInfo>
#include <QPalette>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

#include <ctime>
#include <memory>

// Links the static QML module in, so that "import Quotaring" in the hosts below resolves.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// The settings bubble is 384 wide, 9 of it the arrow's room; the page brings its own insets.
constexpr int pageWidth = 375;

// The content must declare one item with the id page, as the host's height is bound to that item's
// implicitHeight. It reaches the three properties through parent, so it has to sit directly in the
// rectangle.
QByteArray host(const QByteArray &content)
{
    return "import QtQuick\nimport Quotaring\n"
           "Rectangle {\n"
           "    property QtObject store\n"
           "    property DockNavigation dock\n"
           "    property QtObject day\n"
           "    width: " + QByteArray::number(pageWidth) + "\n"
           "    height: page.implicitHeight\n"
           "    radius: 16\n"
           "    color: Qt.rgba(0.06, 0.06, 0.06, 1)\n"
           "    border.width: 0.5\n"
           "    border.color: Qt.rgba(1, 1, 1, 0.1)\n"
           + content + "\n}\n";
}

// With neither scroll nor viewport the host grows to the full height of the page, so nothing is
// out of sight.
const QByteArray settingsHost =
    host("SettingsView { id: page; width: parent.width; store: parent.store; dock: parent.dock; dayStart: parent.day }");
// The page in a scroll as the dock holds it, lower than the page.
const QByteArray scrolledHost =
    host("CappedScroll { id: page; objectName: 'scroll'; width: parent.width; maxHeight: 480\n"
         "SettingsView { width: page.width; store: page.parent.store; dock: page.parent.dock;"
         " dayStart: page.parent.day; viewport: page } }");
// The support card as the settings screen places it, inside the page's insets.
const QByteArray supportHost = host("Item { id: page; width: parent.width; implicitHeight: card.implicitHeight + 28\n"
                                    "SupportCard { id: card; objectName: 'supportCard'; x: 14; y: 14;"
                                    " width: parent.width - 28; url: 'https://www.buymeacoffee.com/quotaring' } }");

}

// The settings screen laid out over a real store: which parts show, what the
// clicks change, and with QUOTARING_SCREENSHOTS=<folder> its pictures.
class TestSettingsView : public QObject, QuickPage
{
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    // Built on a reference to the store, so it is declared after it and is destroyed before it.
    std::unique_ptr<DayStart> m_day;
    std::unique_ptr<DockNavigation> m_dock;
    // PATH as it was when the test object was made, before any init() ran; cleanupTestCase() puts
    // it back.
    QByteArray m_path = qgetenv("PATH");

    void open(const QList<Account> &accounts)
    {
        m_store = StoreFixture::make(accounts);
        QVERIFY(m_store);
        m_day = std::make_unique<DayStart>(*m_store);
        m_dock = std::make_unique<DockNavigation>(Screen(Screen::Kind::settings), std::nullopt);
        // Hands over the accounts as they are now. No test repeats the call, so accounts removed
        // from the store later are not passed on from here.
        m_dock->setAccounts(m_store->accounts());
    }

    // The keys have to match the property names in host(). The store and the day go in as plain
    // QObject pointers because the host declares them as QtObject, while the dock keeps its own
    // type. The page gets bare pointers; the unique_ptr members stay the owners.
    bool show(const QByteArray &qml)
    {
        return QuickPage::show(
            qml, {{"store", QVariant::fromValue<QObject *>(m_store.get())},
                  {"dock", QVariant::fromValue(m_dock.get())},
                  {"day", QVariant::fromValue<QObject *>(m_day.get())}});
    }

    // Nothing sticks out of the page once it is laid out: each shown item lies within the host's width.
    void checkInside() const
    {
        // Layouts place their items during polish, so measuring earlier would read stale
        // positions.
        QVERIFY(waitForPolish());
        checkInside(root());
    }

    // Walks the tree below the item and checks the left and right edges only; height is not
    // limited here.
    void checkInside(QQuickItem *item) const
    {
        // isVisible() is also false when a parent is hidden, so the whole branch can be left out.
        if (!item->isVisible())
            return;
        const QRectF shape = item->mapRectToItem(root(), QRectF(0, 0, item->width(), item->height()));
        // Half a pixel of slack covers fractional layout: in the 375 wide host a right edge at
        // 375.5 passes and one at 376 fails.
        QVERIFY2(shape.left() >= -0.5 && shape.right() <= root()->width() + 0.5,
                 qPrintable(item->objectName() + " " + QString::number(shape.left()) + ".."
                            + QString::number(shape.right())));
        // Children are checked even when their parent fits, because an item may draw outside its
        // parent.
        for (QQuickItem *child : item->childItems())
            checkInside(child);
    }

public:
    TestSettingsView()
        : QuickPage(Lookup::visualTree)
    {
    }

private slots:
    void initTestCase()
    {
        // The greeting's location box names a real city; no system bus for its wake row.
        qputenv("TZ", "Europe/Berlin");
        // Setting the variable alone is not enough: the C library takes up the new zone when
        // tzset() reads it.
        tzset();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    }

    // Runs before each test function and again before each row of a data-driven one, so no row
    // sees the files of the row before.
    void init()
    {
        StoreFixture::resetHome();
        const QString autostart = testHome().configHome() + "/autostart";
        // The path may hold a plain file, which clicksChangeTheSettings() and inTheDock() write
        // there, or the folder that the login toggle makes. QFile::remove() takes away the file
        // and fails without effect on a folder, which the next line then removes.
        QFile::remove(autostart);
        QDir(autostart).removeRecursively();
        FakeEditors::use();
        startEngine();
    }

    // The order matters: the page goes first because its bindings hold bare pointers to the other
    // three, and the store goes last because the day was built on it. After a test that never
    // called open() the resets find null pointers and do nothing.
    void cleanup()
    {
        closePage();
        m_dock.reset();
        m_day.reset();
        m_store.reset();
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    // Many accounts with names of every script: each row, the greeting's boxes and
    // the footnote show whole, inside the page and readable.
    void manyAccounts()
    {
        const QString home = testHome().home();
        open({Account{QUuid("A1B2C3D4-0000-4000-8000-000000000001"), "Work \u2014 Acme Research \U0001F680", "W",
                      home + "/.claude-work", {}},
              Account{QUuid("A1B2C3D4-0000-4000-8000-000000000003"),
                      "Personal account with a rather long name for one line", "P", {}, {}},
              Account{QUuid("A1B2C3D4-0000-4000-8000-000000000004"), "\u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0",
                      "\u7814", home + "/.claude-research", {}},
              Account{QUuid("A1B2C3D4-0000-4000-8000-000000000005"), "\u0639\u0645\u0644", "\u0639",
                      home + "/.claude-amal", {}},
              Account{QUuid("A1B2C3D4-0000-4000-8000-000000000006"), "Client work", "CW", "/srv/claude/client-work",
                      {}}});
        FakeEditors::add("cursor", ".cursor/extensions", 0);
        QVERIFY(show(settingsHost));
        QCOMPARE(all("accountRow").size(), 5);
        const QList<QQuickItem *> captions = all("accountCaption");
        QCOMPARE(captions[0]->property("text").toString(), "~/.claude-work");
        // An account with no folder of its own is shown with the default one. A path under the
        // home folder is shortened to ~, and one outside it, like the last, stays whole.
        QCOMPARE(captions[1]->property("text").toString(), "~/.claude (default)");
        QCOMPARE(captions[4]->property("text").toString(), "/srv/claude/client-work");
        QVERIFY(item("hotkeyToggle")->property("checked").toBool());
        QVERIFY(!item("launchAtLogin")->property("checked").toBool());
        QVERIFY(!shows("loginNote"));
        QVERIFY(shows("dayStartSection"));
        QCOMPARE(all("editorRow").size(), 1);
        QVERIFY(!shows("editorsMissing"));
        QCOMPARE(text("installSwitcher"), "Install Switcher");
        QVERIFY(!shows("installMessage"));
        QVERIFY(!shows("supportCard"));
        // The page's own footnote, after the greeting's.
        QVERIFY(all("footnote").last()->property("text").toString().contains("sends it only to api.anthropic.com."));
        checkInside();
        // Comparing lists rather than testing for emptiness makes a failure print the first text
        // that cannot be read.
        QCOMPARE(unreadableTexts(), QStringList());
        picture("settings-accounts");

        // Takes the second row, so a page that opened the first account whichever button was
        // clicked would fail on the badge.
        click(all("editAccount")[1]);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
        QCOMPARE(m_dock->screen().account().badge, "P");
        QVERIFY(!m_dock->screen().isNew());
    }

    // A name in a right-to-left script starts at the leading edge, above its folder.
    void namesStartAtTheLeadingEdge_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Arabic") << "\u0639\u0645\u0644";
        QTest::newRow("Hebrew") << "\u05E2\u05D1\u05D5\u05D3\u05D4";
        // Long enough to be cut short, which is a case of its own: the cut must not move the start
        // of the name away from the edge.
        QTest::newRow("Hebrew, shortened")
            << "\u05E6\u05D5\u05D5\u05EA \u05D4\u05EA\u05E9\u05EA\u05D9\u05EA \u05D5\u05D4\u05D0\u05DE\u05D9\u05E0\u05D5\u05EA "
               "\u05E9\u05DC \u05D4\u05E4\u05DC\u05D8\u05E4\u05D5\u05E8\u05DE\u05D4, \u05D7\u05E9\u05D1\u05D5\u05DF \u05DE\u05E9\u05D5\u05EA\u05E3";
        QTest::newRow("Latin") << "Work";
    }

    void namesStartAtTheLeadingEdge()
    {
        QFETCH(QString, name);
        open({Account{QUuid::createUuid(), name, "A", testHome().home() + "/.claude-work", {}}});
        QVERIFY(show(settingsHost));
        QVERIFY(waitForPolish());
        // Compares where the glyphs are drawn, not where the items begin: a text item can start at
        // the right place and still draw right-to-left text at its far side.
        const QRectF nameInk = ink(item("accountName"));
        const QRectF captionInk = ink(item("accountCaption"));
        // An empty rectangle has a left edge as well, so without this check a name that drew
        // nothing could pass.
        QVERIFY(!nameInk.isEmpty());
        // Letters leave different gaps before their first stroke, hence the two pixels: ink
        // starting at 60 and 62 passes, at 60 and 63 fails.
        QVERIFY2(qAbs(nameInk.left() - captionInk.left()) <= 2,
                 qPrintable(QString("name at %1, folder at %2").arg(nameInk.left()).arg(captionInk.left())));
    }

    // Every account's row is as tall as the others, whatever the script of its
    // name: a fallback font's taller line does not stretch it.
    void rowsAreAsTallWhateverTheScript()
    {
        // Without such a font there is no taller fallback line to put to the test.
        if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
            QSKIP("no font for Japanese and Chinese is installed (fonts-noto-cjk)");
        open({StoreFixture::account("Work", "W"),
              StoreFixture::account("\u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0", "\u7814", ".claude-research"),
              StoreFixture::account("\u5DE5\u4F5C", "\u5DE5", ".claude-gongzuo"),
              StoreFixture::account("\u0639\u0645\u0644", "\u0639", ".claude-amal"),
              StoreFixture::account("\u05E2\u05D1\u05D5\u05D3\u05D4", "\u05E2", ".claude-avoda")});
        QVERIFY(show(settingsHost));
        QVERIFY(waitForPolish());
        const QList<QQuickItem *> names = all("accountName");
        QCOMPARE(names.size(), 5);
        // The names come before the rows, so that a failure tells which name is the taller one
        // instead of only that two rows differ.
        for (QQuickItem *name : names)
            QVERIFY2(name->height() == names.first()->height(),
                     qPrintable(name->property("text").toString() + ": " + QString::number(name->height()) + " against "
                                + QString::number(names.first()->height())));
        const QList<QQuickItem *> rows = all("accountRow");
        for (QQuickItem *row : rows)
            QCOMPARE(row->height(), rows.first()->height());
    }

    // The dock draws its own dark surfaces: a light desktop palette changes no text's contrast.
    void readableWithALightPalette()
    {
        const QPalette before = QGuiApplication::palette();
        // The constructor derives a whole palette from one light colour. The roles set below make
        // the text black, which would be unreadable on the dark host if an item took its colour
        // from the palette.
        QPalette light(QColor(246, 245, 244));
        light.setColor(QPalette::WindowText, Qt::black);
        light.setColor(QPalette::Text, Qt::black);
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
        QGuiApplication::setPalette(light);
        open({StoreFixture::account("Work", "W"), StoreFixture::account("Personal", "P")});
        // The result is kept instead of verified on the spot: QVERIFY returns from the function on
        // failure, and the light palette would then stay set for the tests that follow. A page
        // that was not shown still fails, as the list then holds "not shown".
        const bool shown = show(settingsHost);
        const QStringList unreadable = shown ? unreadableTexts() : QStringList{"not shown"};
        QGuiApplication::setPalette(before);
        QCOMPARE(unreadable, QStringList());
    }

    // In a scroll, only the rows in sight are made; Tab and Shift+Tab still
    // walk through every row's Edit button in order, scrolling each into sight.
    void tabWalksEveryRow()
    {
        // Accessible is an attached property, so QObject::property() cannot read it. QQmlProperty
        // finds it by name, but needs the item's QML context to know the Accessible type. The cast
        // only satisfies its signature; nothing is written.
        const auto accessibleName = [](const QQuickItem *control) {
            return QQmlProperty(const_cast<QQuickItem *>(control), "Accessible.name", qmlContext(control))
                .read()
                .toString();
        };
        QList<Account> accounts;
        for (int i = 0; i < 60; ++i)
            accounts.append(StoreFixture::account(QStringLiteral("Account %1").arg(i), QString::number(i % 10)));
        open(accounts);
        QVERIFY(show(scrolledHost));
        // Items get active focus only in an active window, so the key presses below have to wait
        // for it.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QVERIFY(waitForPolish());
        // Far fewer rows than the 60 accounts may exist, or the list has made rows that are out of
        // sight.
        QVERIFY2(all("accountRow").size() < 30, qPrintable(QString::number(all("accountRow").size())));
        // Scrolled past the rows and back, the section keeps its height.
        const qreal sectionHeight = item("accountsSection")->height();
        QQuickItem *scroll = item("scroll");
        // The largest contentY there is: a page 3000 high in a view of 480 ends at 2520.
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        QVERIFY(waitForPolish());
        QCOMPARE(item("accountsSection")->height(), sectionHeight);
        scroll->setProperty("contentY", 0);
        QVERIFY(waitForPolish());
        QCOMPARE(item("accountsSection")->height(), sectionHeight);
        // Serves the failure messages only, and gives an empty string when nothing has the focus.
        const auto focusedName = [&] {
            const QQuickItem *focused = window()->activeFocusItem();
            return focused ? focused->objectName() + " " + accessibleName(focused)
                           : QString();
        };
        // Goes by the accessible name, which holds the account's name, so it tells the rows apart
        // though their buttons share one object name.
        const auto focusedIsEdit = [&](int i) {
            const QQuickItem *focused = window()->activeFocusItem();
            return focused && focused->objectName() == "editAccount"
                && focused->isVisible()
                && accessibleName(focused) == QStringLiteral("Edit Account %1").arg(i);
        };
        // The button is picked by its name, so the test does not depend on the order in which
        // all() returns the rows.
        for (QQuickItem *edit : all("editAccount")) {
            if (accessibleName(edit) == "Edit Account 0")
                edit->forceActiveFocus(Qt::TabFocusReason);
        }
        QVERIFY2(focusedIsEdit(0), qPrintable(focusedName()));
        for (int i = 1; i < 60; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            // Waits, because the next row may not exist yet: with fewer than 30 rows made, most of
            // the 60 have to be created on the way.
            QTRY_VERIFY2(focusedIsEdit(i), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(focusedName())));
        }
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(window()->activeFocusItem(), item("addAccount"));
        // Walking through the whole list must not leave every row it passed behind.
        QVERIFY(all("accountRow").size() < 30);
        // Entered from below, the list starts at its last row, 59, and not at the row that had the
        // focus first.
        for (int i = 59; i >= 0; --i) {
            QTest::keyClick(window(), Qt::Key_Backtab);
            QTRY_VERIFY2(focusedIsEdit(i), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(focusedName())));
        }
        // Past the first row, to whatever stands before the list, not into it again.
        QTest::keyClick(window(), Qt::Key_Backtab);
        // QML appends a suffix to the class name of a type declared in QML, so only the start of
        // the name is compared.
        QTRY_VERIFY(window()->activeFocusItem() && window()->activeFocusItem()->objectName() != "editAccount"
                    && !QByteArray(window()->activeFocusItem()->metaObject()->className()).startsWith("FocusEntry"));
        // And Tab from there enters the list at its first row.
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(focusedIsEdit(0));

        // Scrolled far away, as the wheel does, the focused row stays, and Tab goes on from it.
        for (int i = 1; i <= 5; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QTRY_VERIFY(focusedIsEdit(i));
        }
        const qreal bottom = scroll->property("contentHeight").toReal() - scroll->height();
        scroll->setProperty("contentY", bottom);
        QVERIFY(waitForPolish());
        // Delivers pending deleteLater() calls now. A focused row that was only waiting to be
        // deleted would otherwise still look fine in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Keeping the focused row alive must not pull the view back to it.
        QCOMPARE(scroll->property("contentY").toReal(), bottom);
        QVERIFY2(focusedIsEdit(5), qPrintable(focusedName()));
        QVERIFY(all("accountRow").size() < 30);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(focusedIsEdit(6), qPrintable(focusedName()));
    }

    // The greeting's chips, far below many account rows, are made only when
    // they come near the view; Tab reaches them from the field above.
    void greetingChipsMadeWhenReached()
    {
        QList<Account> accounts;
        for (int i = 0; i < 60; ++i)
            accounts.append(StoreFixture::account(QStringLiteral("Account %1").arg(i), QString::number(i % 10)));
        open(accounts);
        m_day->setEnabled(true);
        QVERIFY(show(scrolledHost));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QVERIFY(waitForPolish());
        QCOMPARE(all("accountChip").size(), 0);

        item("messageField")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab);
        // Unlike the account rows, the chips are all made together once they are needed, not just
        // those in view.
        QTRY_COMPARE(all("accountChip").size(), 60);
        QTRY_VERIFY(window()->activeFocusItem() == all("accountChip").first());
        // Space turns a chip over in place: the focus stays on it, and no chip is made again.
        const QList<QQuickItem *> made = all("accountChip");
        // A QPointer turns null when its item is deleted, so a chip that was replaced is noticed
        // instead of being read after its end.
        const QPointer<QQuickItem> first = made.first();
        const bool wasOn = first->property("chosen").toBool();
        QTest::keyClick(window(), Qt::Key_Space);
        // A deleted chip ends the wait at once, and the next line then reports it, rather than the
        // test waiting for the full timeout.
        QTRY_VERIFY(!first || first->property("chosen").toBool() != wasOn);
        QVERIFY(first);
        QCOMPARE(window()->activeFocusItem(), first.data());
        // Compares pointers, so the very same items must still be there in the same order; equal
        // looking new ones would fail.
        QCOMPARE(all("accountChip"), made);
        // Nor does typing the message.
        item("messageField")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), 'h');
        QTest::keyClick(window(), 'i');
        // Checks only the end, as the message may already hold text before the typed letters.
        QVERIFY(m_day->message().endsWith("hi"));
        QCOMPARE(all("accountChip"), made);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(window()->activeFocusItem() == all("accountChip").first());
        QTest::keyClick(window(), Qt::Key_Backtab);
        QTRY_COMPARE(window()->activeFocusItem(), item("messageField"));

        // Scrolled away again, they stay made.
        QQuickItem *scroll = item("scroll");
        scroll->setProperty("contentY", 0);
        QVERIFY(waitForPolish());
        QCOMPARE(all("accountChip").size(), 60);

        // An account that goes takes its chip along, quietly.
        m_store->removeAccount(accounts.last().id);
        QTRY_COMPARE(all("accountChip").size(), 59);
        // The account removed was number 59, the last, so number 58 has to close the list now.
        QCOMPARE(all("accountChip").last()->property("name").toString(), "Account 58");
    }

    void noAccounts()
    {
        open({});
        QVERIFY(show(settingsHost));
        QCOMPARE(all("accountRow").size(), 0);
        QVERIFY(shows("addAccount"));
        // No fake editor was added in this test, so the page shows its note in place of the editor
        // rows and the install button.
        QVERIFY(shows("editorsMissing"));
        QCOMPARE(all("editorRow").size(), 0);
        QVERIFY(!shows("installSwitcher"));
        checkInside();
        picture("settings-no-accounts");

        click(item("addAccount"));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
        QVERIFY(m_dock->screen().isNew());
        // The expected path is wrapped in an optional because QCOMPARE needs the same type on both
        // sides.
        QCOMPARE(m_dock->screen().account().configDir, std::optional(testHome().home() + "/.claude-new"));
    }

    // The model deletes a removed account's row as soon as the event loop lets
    // it: the list has let go of its delegate by then, down to the last row.
    void removedRowsGoQuietly()
    {
        const QString home = testHome().home();
        const Account work{QUuid("A1B2C3D4-0000-4000-8000-000000000001"), "Work", "W", home + "/.claude-work", {}};
        const Account side{QUuid("A1B2C3D4-0000-4000-8000-000000000002"), "Side", "S", home + "/.claude-side", {}};
        open({work, side});
        QVERIFY(show(settingsHost));
        QCOMPARE(all("accountRow").size(), 2);

        m_store->removeAccount(work.id);
        // Forces the deletion of the removed row at the earliest moment, before the list gets more
        // time to let go of it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE(all("accountRow").size(), 1);
        QCOMPARE(all("accountName").first()->property("text").toString(), "Side");
        // Removing the last row is a case of its own, as the list is empty afterwards.
        m_store->removeAccount(side.id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE(all("accountRow").size(), 0);
        QVERIFY(shows("addAccount"));
    }

    void clicksChangeTheSettings()
    {
        open({StoreFixture::account("Work", "W")});
        QVERIFY(show(settingsHost));
        const QList<QQuickItem *> segments = all("segment");
        QCOMPARE(segments.size(), 4);
        QVERIFY(segments[0]->property("selected").toBool());
        click(segments[2]);
        QCOMPARE(m_store->menuStyle(), MenuStyle::compact);
        QTRY_VERIFY(segments[2]->property("selected").toBool());
        QVERIFY(!segments[0]->property("selected").toBool());

        click(item("hotkeyToggle"));
        QVERIFY(!hotkeyEnabled());
        QTRY_VERIFY(!item("hotkeyToggle")->property("checked").toBool());
        click(item("hotkeyToggle"));
        QVERIFY(hotkeyEnabled());

        // The file itself is the measure: it must appear when the toggle is switched on and vanish
        // when it is switched off, whatever the toggle shows.
        const QString entry = testHome().configHome() + "/autostart/quotaring.desktop";
        click(item("launchAtLogin"));
        QVERIFY(QFileInfo::exists(entry));
        QTRY_VERIFY(item("launchAtLogin")->property("checked").toBool());
        click(item("launchAtLogin"));
        QVERIFY(!QFileInfo::exists(entry));
        QTRY_VERIFY(!item("launchAtLogin")->property("checked").toBool());

        // A failed change shows why under the toggle, which keeps the real state.
        QDir(testHome().configHome() + "/autostart").removeRecursively();
        // A plain file where the folder belongs makes creating the entry fail for any user, which
        // taking away write permission would not do for root.
        writeFile(testHome().configHome() + "/autostart", "not a folder");
        click(item("launchAtLogin"));
        QTRY_VERIFY(shows("loginNote"));
        QVERIFY(text("loginNote").startsWith("Couldn't change login item: "));
        QVERIFY(!item("launchAtLogin")->property("checked").toBool());
        checkInside();
    }

    void installMessage()
    {
        open({StoreFixture::account("Work", "W", ".claude-work"), StoreFixture::account("Personal", "P")});
        FakeEditors::add("cursor", ".cursor/extensions", 0, true);
        // The third argument comes back as the exit status: 0 for the first editor reads as
        // installed in the message below, 1 for this one as "exit status 1".
        FakeEditors::add("code", ".vscode/extensions", 1, true);
        QVERIFY(show(settingsHost));
        QCOMPARE(all("editorRow").size(), 2);
        QVERIFY(!shows("installSpinner"));

        click(item("installSwitcher"));
        QTRY_VERIFY(shows("installSpinner"));
        QVERIFY(!item("installSwitcher")->isEnabled());

        // The install stays under way until this file exists, which leaves time to see the spinner
        // and the disabled button above.
        writeFile(FakeEditors::releaseFile(), "");
        // The usual QTRY timeout is five seconds; the editors run as real processes and get more.
        QTRY_VERIFY_WITH_TIMEOUT(shows("installMessage"), 20000);
        QVERIFY(!shows("installSpinner"));
        QVERIFY(item("installSwitcher")->isEnabled());
        // One message has to carry both outcomes, so a failure in one editor must not hide the
        // success in the other.
        QCOMPARE(text("installMessage"),
                 "Installed in Cursor. Reload open windows to see it. Couldn't install in VS Code (exit status 1).");
        const QList<QQuickItem *> states = all("switcherState");
        QCOMPARE(states[0]->property("text").toString(), "Switcher installed");
        QCOMPARE(states[1]->property("text").toString(), "Not installed");
        checkInside();
        picture("settings-install-message");
    }

    void supportCard()
    {
        open({});
        QVERIFY(show(supportHost));
        QVERIFY(shows("supportCard"));
        QQuickItem *donate = item("donate");
        QVERIFY(donate);
        QCOMPARE(donate->property("implicitHeight").toDouble() > 0, true);
        checkInside();
        picture("settings-support-card");

        UrlCatcher catcher;
        // From here on opening an https address calls open() on the catcher, so the click starts
        // no browser.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        click(donate);
        // Comes before the comparison, which returns on failure: the handler would then still
        // point to a catcher that has gone out of scope.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://www.buymeacoffee.com/quotaring")});
    }

    // In the dock: a fresh screen each time it opens, scrolling when taller than the room.
    void inTheDock()
    {
        DockFixture fixture;
        QVERIFY(fixture.make({StoreFixture::account("Work", "W")}, 0));
        fixture.dock->show(nullptr);
        DockNavigation *view = fixture.dock->view();
        QQuickItem *root = fixture.dock->panel()->rootObject();
        // Looks the page up anew on each call, since the dock replaces it when the screen changes.
        const auto settingsView = [&] { return root->findChild<QQuickItem *>("settingsView"); };

        view->select(DockTarget::Kind::settings);
        QTRY_VERIFY(settingsView());
        QObject *first = settingsView();
        writeFile(testHome().configHome() + "/autostart", "not a folder");
        QQuickItem *toggle = first->findChild<QQuickItem *>("launchAtLogin");
        QVERIFY(toggle);
        QQuickItem *firstScroll = root->findChild<QQuickItem *>("settingsScroll");
        QVERIFY(firstScroll);
        // The toggle sits low on a page taller than the room; from the top, the note is scrolled to.
        QVERIFY(firstScroll->property("overflows").toBool());
        firstScroll->setProperty("contentY", 0);
        // Emits the signal directly, because a mouse click would need the toggle in view and it
        // lies below the visible part.
        QMetaObject::invokeMethod(toggle, "clicked");
        QQuickItem *note = first->findChild<QQuickItem *>("loginNote");
        QVERIFY(note->isVisible());
        // Measured in the scroll's own coordinates: with a view 480 high, a note ending at 520 is
        // still cut off until the page has moved up by 40.
        QTRY_VERIFY(note->mapRectToItem(firstScroll, QRectF(0, 0, note->width(), note->height())).bottom()
                    <= firstScroll->height());

        view->setScreen(Screen(Screen::Kind::main));
        view->select(DockTarget::Kind::settings);
        // The old page may be deleted by now, so its pointer is only compared and not followed.
        QTRY_VERIFY(settingsView() && settingsView() != first);
        // The file still blocks the autostart folder, so a hidden note shows that the message
        // belonged to the old page and was not carried over.
        QVERIFY(!settingsView()->findChild<QQuickItem *>("loginNote")->isVisible());

        // The page is capped by the room the panel has and scrolls.
        QQuickItem *scroll = root->findChild<QQuickItem *>("settingsScroll");
        QVERIFY(scroll);
        const qreal room = scroll->property("maxHeight").toReal();
        QVERIFY(room > 0);
        QVERIFY(scroll->height() <= room);
        // Holds for either size of page: it has to report an overflow exactly when it is taller
        // than its room.
        QCOMPARE(scroll->property("overflows").toBool(), settingsView()->height() > room);
    }

    // The toggle reads what is true of the key, and the lines under it say
    // why a key that is switched on does nothing.
    void hotkeyToggleTellsTheTruth_data()
    {
        QTest::addColumn<HotKeyStatus::State>("state");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("note"); // empty: none shown
        QTest::newRow("works") << HotKeyStatus::State::working << true << "";
        QTest::newRow("taken") << HotKeyStatus::State::taken << false
                               << "Another program uses Ctrl+Alt+T (often the desktop's terminal shortcut). Free it "
                                  "in the desktop's keyboard settings, then switch this on again, or add a shortcut "
                                  "there of your own that runs the command quotaring: it opens this panel.";
        QTest::newRow("Wayland") << HotKeyStatus::State::unsupported << false
                                 << "Ctrl+Alt+T works only in X11 sessions, not under Wayland.";
    }

    void hotkeyToggleTellsTheTruth()
    {
        QFETCH(HotKeyStatus::State, state);
        QFETCH(bool, checked);
        QFETCH(QString, note);
        HotKeyStatus::instance().setState(state);
        // The status object is shared by the whole program. The guard sets it back even when a
        // check below returns early, so the next row or test does not inherit this state.
        const auto restore = qScopeGuard([] { HotKeyStatus::instance().setState(HotKeyStatus::State::off); });
        open({});
        QVERIFY(show(settingsHost));
        QCOMPARE(text("hotkeyToggle"), "Open Quotaring with Ctrl+Alt+T from anywhere");
        QCOMPARE(item("hotkeyToggle")->property("checked").toBool(), checked);
        // An empty note in the data means that the item must be hidden, not shown without text.
        QCOMPARE(shows("hotkeyNote"), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(text("hotkeyNote"), note);
        const QString hint = "Can't see Quotaring? GNOME shows tray icons only with the AppIndicator extension "
                             "(gnome-shell-extension-appindicator); other desktops show them in their system tray.";
        // The hint may offer the key only where it works, which of the three rows is just the
        // first; the other two expect the plain hint.
        QCOMPARE(text("trayHint"), checked ? hint + " Or press Ctrl+Alt+T." : hint);
    }
};

QUOTARING_GUI_TEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
