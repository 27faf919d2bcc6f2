/*
 * Runs the dock's panel as a real window with its QML loaded and checks it from outside: geometry
 * and mask, what closes it, and how its pages are made, switched and kept. init() builds a new
 * DockFixture with two accounts for each test and cleanup() destroys it; in between, a test acts
 * through the controller, the view, the store or the strip and finds QML items by object name.
 * Many effects arrive through the event loop or an animation, which is why QTRY_ macros wait where
 * a plain comparison would come too early. Object and property names are plain strings here, so
 * renaming one in QML shows up when the tests run, not when they are built.
 */
#include "dockfixture.h"
#include "docknavigation.h"
#include "dockpanelrules.h"
#include "dockringmodel.h"
#include "savestatus.h"
#include "settings.h"
#include "testhome.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

#include <algorithm>
#include <list>

class TestDockPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<DockFixture> m_fixture;
    // Borrowed from m_fixture, as m_dock is. Both dangle once the fixture is reset or replaced and
    // must then be read from the new one.
    AccountStore *m_store = nullptr;
    DockPanelController *m_dock = nullptr;
    // In the order of the store, so index 0 is the account shown by default and also the first
    // ring.
    QList<Account> m_accounts;

    QQuickItem *root() const { return m_dock->panel()->rootObject(); }
    QObject *currentPage() const
    {
        // The host's current page is a QML property, so it is read by name. The result is null if
        // there is no host or no page.
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        return host ? host->property("current").value<QObject *>() : nullptr;
    }
    // The hidden page with this title the host holds beside its current page.
    QQuickItem *madeAhead(const QString &title) const
    {
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        const QList<QQuickItem *> pages = host->childItems();
        // Visibility matters beside the title: a page that is fading out is still a child of the
        // host and may carry the same title as the one made ahead.
        const auto page = std::find_if(pages.begin(), pages.end(), [&](const QQuickItem *item) {
            return item != currentPage() && !item->isVisible() && item->property("title").toString() == title;
        });
        return page == pages.end() ? nullptr : *page;
    }
    // Returns after the fade-in, so a test begins with a dock at full opacity.
    void showDock()
    {
        m_dock->show(nullptr);
        QTRY_COMPARE(root()->opacity(), 1.0);
    }
    // A page still being made is already the host's child: this waits until
    // both pages made ahead are whole.
    void showDockAndMakeAhead()
    {
        m_dock->show(nullptr);
        // The signal is declared in QML and has no C++ member to point to, hence the SIGNAL()
        // string. The spy is in place before the waits below let the event loop run, so neither
        // page is missed.
        QSignalSpy ready(root()->findChild<QQuickItem *>(QStringLiteral("pageHost")), SIGNAL(madeAhead(QQuickItem *)));
        QTRY_COMPARE(root()->opacity(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 2, 10000);
    }
    // A click on the strip's item for the target, so that the bubble springs;
    // `moved` turns true if the dock was not at rest right after it. Returns
    // once the dock is at rest again.
    void tapStrip(const DockTarget &target, bool &moved)
    {
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        QObject *strip = root()->findChild<QObject *>(QStringLiteral("dockStrip"));
        // Raises the strip's signal by name, which takes the same path as a click without having
        // to aim a mouse event at the item.
        QMetaObject::invokeMethod(strip, "tapped", Q_ARG(QString, target.text()));
        // Has to be read before events are processed again, as the spring could be over by then.
        // Earlier movement is kept, so one spring in a row of taps is enough to make it true.
        moved = moved || !host->property("still").toBool();
        QTRY_VERIFY_WITH_TIMEOUT(host->property("still").toBool(), 10000);
    }

private slots:
    // QTest forgets the failOnWarning() patterns after each test function, so they are set here
    // and not once for the whole run. The home is reset before the fixture is made, so its stores
    // do not start with what the previous test wrote.
    void init()
    {
        // Any QML warning of the dock's own files fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        StoreFixture::resetHome();
        m_accounts = {StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")};
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make(m_accounts, 10));
        m_store = m_fixture->store.get();
        m_dock = m_fixture->dock.get();
    }

    // Taking the fixture down here, and not when the next one replaces it, ends the dock before
    // init() resets the home.
    void cleanup() { m_fixture.reset(); }

    void createdHiddenOnTheMainPage()
    {
        QVERIFY(!m_dock->panel()->isVisible());
        const Qt::WindowFlags flags = m_dock->panel()->flags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        // A window needs an alpha channel in its surface to be see-through where the dock draws
        // nothing.
        QCOMPARE(m_dock->panel()->format().alphaBufferSize(), 8);
        QCOMPARE(m_dock->view()->screen().kind(), Screen::Kind::main);
        // The stored selection stays empty although the first account is shown; the view derives
        // that one anew and does not write it back.
        QVERIFY(!m_dock->view()->selection());
        QCOMPARE(m_dock->view()->effectiveSelection(), DockTarget::account(m_accounts[0].id));
        QCOMPARE(m_dock->rings()->count(), 2);
    }

    void showPlacesFadesInAndCloseIsIdempotent()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        // The fade needs some length, or the opacity could already be 1.0 at the check right after
        // show().
        m_dock->setFadeDuration(100);
        m_dock->show(nullptr);
        QVERIFY(m_dock->panel()->isVisible());
        const QRect whole = screen->geometry();
        // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen 1920
        // wide that starts at 0, right() is 1919 and the panel's left edge is at 1920 - 480 =
        // 1440.
        QCOMPARE(m_dock->panel()->geometry(), QRect(whole.right() + 1 - 480, whole.top(), 480, whole.height()));
        QVERIFY(!m_dock->view()->fromBottom());
        QVERIFY(root()->opacity() < 1.0);
        QTRY_COMPARE(root()->opacity(), 1.0);
        m_dock->close();
        QVERIFY(!m_dock->panel()->isVisible());
        m_dock->close();
        QVERIFY(!m_dock->panel()->isVisible());
    }

    void theStripHangsFromTheEdgeNearestTheTray()
    {
        const QRect whole = QGuiApplication::primaryScreen()->geometry();
        // The second argument is the tray's position. A point near the bottom corner hangs the
        // strip from the bottom, and the one near the top corner further down brings it back to
        // the top, so the edge is chosen anew at each opening.
        m_dock->show(nullptr, whole.bottomRight() - QPoint(10, 10));
        QVERIFY(m_dock->view()->fromBottom());
        const qreal height = root()->height();
        QTRY_COMPARE(root()->property("stripArea").toRectF().bottom(), height);
        // The bubble ends above the panel's bottom, its arrow at the highlighted ring.
        const QRectF bubble = root()->property("bubbleArea").toRectF();
        QVERIFY(bubble.bottom() <= height - 10);
        const qreal ring = m_dock->view()->centers().value(m_dock->view()->highlightedTarget());
        // The arrow is measured from the bubble's top and the ring's centre from the panel's, so
        // the bubble's y is added before the two are compared.
        QTRY_COMPARE(bubble.y() + root()->property("bubbleArrowY").toReal(), ring);
        m_dock->close();

        m_dock->show(nullptr, whole.topRight() + QPoint(-10, 10));
        QVERIFY(!m_dock->view()->fromBottom());
        QTRY_COMPARE(root()->property("stripArea").toRectF().top(), 0.0);
    }

    void escapeClosesUnlessATextFieldIsEdited()
    {
        showDock();
        // Another key comes first, to show that it is Escape that closes the dock and not just any
        // key.
        QTest::keyClick(m_dock->panel(), Qt::Key_Q);
        QVERIFY(m_dock->panel()->isVisible());

        QQmlComponent component(m_dock->panel()->engine());
        component.setData("import QtQuick\nTextInput { width: 100; height: 20; text: \"name\" }", QUrl());
        std::unique_ptr<QObject> field(component.create());
        QVERIFY(field);
        auto *input = qobject_cast<QQuickItem *>(field.get());
        // The parent item gives the field its place in the scene but does not own it; the
        // unique_ptr still deletes it at the end of the test.
        input->setParentItem(root());
        input->forceActiveFocus();
        // Escape goes to the item with the focus, so the field must have it before the key is
        // pressed, or the dock would close as it does at the end of this test.
        QTRY_COMPARE(m_dock->panel()->activeFocusItem(), input);
        QTest::keyClick(m_dock->panel(), Qt::Key_Escape);
        QVERIFY(m_dock->panel()->isVisible());

        // With the focus back on the root no text is being edited, and the same key now closes the
        // dock.
        root()->forceActiveFocus();
        QTest::keyClick(m_dock->panel(), Qt::Key_Escape);
        QVERIFY(!m_dock->panel()->isVisible());
    }

    // A menu inside the dock takes the first Escape; the next one closes the dock.
    void escapeClosesAnOpenMenuFirst()
    {
        showDock();
        auto *menu = root()->findChild<QObject *>(QStringLiteral("accountMenu"));
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        // Opening may take a transition, so the key waits until the menu is fully open. Likewise
        // the second Escape waits until the menu is gone, or the menu could take that one too.
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(m_dock->panel(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QVERIFY(m_dock->panel()->isVisible());
        QTest::keyClick(m_dock->panel(), Qt::Key_Escape);
        QVERIFY(!m_dock->panel()->isVisible());
    }

    void losingTheActiveStatusCloses()
    {
        showDock();
        // The application's signal is emitted by hand, so the test does not depend on the window
        // system really giving or taking the focus.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::processEvents();
        QVERIFY(m_dock->panel()->isVisible());
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        // Not within the notification itself, but right after it.
        QVERIFY(m_dock->panel()->isVisible());
        QTRY_VERIFY(!m_dock->panel()->isVisible());

        // Hidden, the dock no longer listens; shown again, it does.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCoreApplication::processEvents();
        // The event passes around this opening give a close left over from the hidden time the
        // chance to show itself; the panel must still be visible after them.
        showDock();
        QCoreApplication::processEvents();
        QVERIFY(m_dock->panel()->isVisible());
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTRY_VERIFY(!m_dock->panel()->isVisible());
    }

    // The loss of the keyboard from the last closing arrives after the next
    // opening: the dock waits for the keyboard it asked for, and closes only
    // if it does not come.
    void aLateLossFromTheLastClosingKeepsTheDock()
    {
        // With a patience of 0 the dock has no time to wait in, so a keyboard that stays away
        // closes it without slowing the test down.
        m_dock->setKeyboardPatience(0);
        showDock();
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        m_dock->close();
        m_dock->show(nullptr);
        // The loss belongs to the close() above but arrives after show(). The keyboard follows
        // before any events are processed, so the close that the loss asked for must be dropped.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(m_dock->panel()->isVisible());
        // Once the keyboard has come, a later loss is a real one and closes the dock again.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTRY_VERIFY(!m_dock->panel()->isVisible());

        // The same late loss, but this time no active state follows it, so the dock has to close.
        m_dock->show(nullptr);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTRY_VERIFY(!m_dock->panel()->isVisible());
    }

    void closingKeepsThePageAndSelection()
    {
        showDock();
        m_dock->view()->select(DockTarget::account(m_accounts[1].id));
        m_dock->view()->select(DockTarget::Kind::settings);
        // The pointer is kept to show that reopening brings back the very same page object and not
        // an equal one made anew.
        QObject *settingsPage = currentPage();
        QVERIFY(settingsPage);
        m_dock->close();
        showDock();
        QCOMPARE(m_dock->view()->screenKey(), QStringLiteral("settings"));
        QCOMPARE(m_dock->view()->highlightedTarget(), DockTarget(DockTarget::Kind::settings));
        QCOMPARE(currentPage(), settingsPage);
        m_dock->view()->setScreen(Screen(Screen::Kind::main));
        // The selection made before settings has to survive the closing as well, so leaving
        // settings leads to the second account and not to the default first one.
        QCOMPARE(m_dock->view()->effectiveSelection(), DockTarget::account(m_accounts[1].id));
    }

    void aNewScreenKeyBuildsAFreshPage()
    {
        showDock();
        QObject *first = currentPage();
        QVERIFY(first);
        QCOMPARE(first->property("key").toString(), m_dock->view()->screenKey());

        // A store change that keeps the key keeps the page.
        Account renamed = m_accounts[0];
        renamed.name = "Job";
        m_store->updateAccount(renamed);
        // The title reaches the page through the store and the view, so waiting for it makes sure
        // the change has arrived before the page is compared.
        QTRY_COMPARE(m_dock->view()->pageTitle(), QStringLiteral("Job"));
        QCOMPARE(currentPage(), first);

        m_dock->view()->select(DockTarget::account(m_accounts[1].id));
        QObject *second = currentPage();
        // Both pages show an account, but the key holds the account's id, so the switch needs a
        // page of its own.
        QVERIFY(second != first);
        QCOMPARE(second->property("key").toString(), "main-account(" + uuidText(m_accounts[1].id) + ")");
    }

    // The settings and projects pages are made ahead, hidden, while another
    // page shows: a switch shows that page, fresh, the projects page with its
    // rows already made; a closed dock keeps none.
    void slowPagesAreMadeAheadWhileTheDockShows()
    {
        QStringList folders;
        for (const char *name : {"website", "mobile-app", "documentation"}) {
            folders.append(testHome().home() + "/code/" + name);
            QVERIFY(QDir().mkpath(folders.last()));
        }
        // Written before the new fixture is made, as folders stored later would not be read by its
        // project store.
        Settings().setStringList("projects.v1", folders);
        // The project store reads its folders when it is made.
        m_fixture = std::make_unique<DockFixture>();
        // Until the two pointers below are read again they belong to the fixture that was just
        // replaced, so nothing may use them in between.
        QVERIFY(m_fixture->make(m_accounts, 10));
        m_store = m_fixture->store.get();
        m_dock = m_fixture->dock.get();
        showDockAndMakeAhead();
        // A QPointer turns null when the host deletes the page, which the wait for the faded page
        // further down relies on.
        const QPointer<QQuickItem> projects = madeAhead("Projects");
        QVERIFY(!projects->isVisible());
        const auto *rows = projects->findChild<QQuickItem *>(QStringLiteral("projectRows"));
        // The page is still hidden here, so its three rows are made before anyone chooses it.
        QTRY_COMPARE(rows->property("count").toInt(), folders.size());

        m_dock->view()->select(DockTarget::Kind::projects);
        // Compared without waiting: the page made ahead has to be in place as soon as select()
        // returns.
        QCOMPARE(currentPage(), projects.data());
        QVERIFY(projects->isVisible());
        QCOMPARE(projects->property("key").toString(), m_dock->view()->screenKey());
        QCOMPARE(rows->property("count").toInt(), folders.size());
        QTRY_COMPARE(projects->opacity(), 1.0);

        QQuickItem *settings = madeAhead("Settings");
        m_dock->view()->select(DockTarget::Kind::settings);
        QCOMPARE(currentPage(), settings);
        QVERIFY(settings->isVisible());
        QTRY_VERIFY(!projects); // faded out and gone

        m_dock->close();
        // Closing drops the pages made ahead, but the current page stays for the next opening.
        QTRY_VERIFY(!madeAhead("Projects") && !madeAhead("Settings"));
        QCOMPARE(currentPage(), settings);
    }

    // A page made ahead lays itself out in a frame of its own: never while the
    // bubble springs to a page chosen on the strip, or while a page fades.
    void pagesAreMadeAheadOnlyAtRest()
    {
        showDockAndMakeAhead();
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        QSignalSpy ready(host, SIGNAL(madeAhead(QQuickItem *)));
        // Each page the host gets from now on, and whether the dock was at rest then.
        QHash<QQuickItem *, bool> stillWhenBegun;
        // The pages already there count as made at rest, since this test watches just those that
        // begin from here on.
        for (QQuickItem *page : host->childItems())
            stillWhenBegun.insert(page, true);
        // The signal also comes when a page leaves, so a page's state is noted the first time it
        // is seen and not overwritten. The handler uses local variables by reference while its
        // context is the test object, so it must be disconnected before the function returns.
        const auto watch = connect(host, &QQuickItem::childrenChanged, this, [&] {
            for (QQuickItem *page : host->childItems()) {
                if (!stillWhenBegun.contains(page))
                    stillWhenBegun.insert(page, host->property("still").toBool());
            }
        });
        bool moved = false;
        tapStrip(DockTarget::Kind::settings, moved); // takes the settings page made ahead
        tapStrip(DockTarget::account(m_accounts[1].id), moved); // a new one is made
        // The spy was made after the first two pages were ready, so 1 is the settings page made
        // again, and the 2 below adds the projects page made again.
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 10000);
        tapStrip(DockTarget::Kind::projects, moved);
        tapStrip(DockTarget::account(m_accounts[0].id), moved);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 2, 10000);
        disconnect(watch);
        // Without any movement the checks below would hold for no good reason, so the test insists
        // that the dock did spring at least once.
        QVERIFY(moved);
        for (const QList<QVariant> &made : std::as_const(ready)) {
            auto *page = made.first().value<QQuickItem *>();
            QVERIFY(stillWhenBegun.contains(page));
            QVERIFY2(stillWhenBegun.value(page), qPrintable(page->property("title").toString()));
        }
    }

    // While the bubble springs to another page's width, no page is laid out
    // again: each keeps the width it was made at, the bubble's at rest for it.
    void pagesKeepTheirWidthWhileTheBubbleSprings()
    {
        showDockAndMakeAhead();
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        // Every page the host holds from now on and each width it takes.
        struct Widths {
            // A deleted page leaves null here, so a new page that happens to get the same address
            // is not taken for one already followed.
            QPointer<QQuickItem> page;
            QString title;
            QList<qreal> values;
        };
        // A list keeps its elements in place as it grows. The handlers below hold references to
        // them, which a vector would invalidate when it reallocates.
        std::list<Widths> widths;
        const auto follow = [&] {
            for (QQuickItem *page : host->childItems()) {
                if (std::ranges::any_of(widths, [page](const Widths &seen) { return seen.page == page; }))
                    continue;
                Widths &seen = widths.emplace_back(Widths{page, page->property("title").toString(), {page->width()}});
                // The title is read again with each width, because a page that is still being made
                // may not have its title yet.
                connect(page, &QQuickItem::widthChanged, this, [&seen] {
                    seen.values.append(seen.page->width());
                    seen.title = seen.page->property("title").toString();
                });
            }
        };
        follow();
        const auto watch = connect(host, &QQuickItem::childrenChanged, this, follow);
        bool sprang = false;
        // A resting page is 9 narrower than its bubble: 375 in settings, 287 for an account and
        // 331 for projects.
        for (const auto &[target, restingWidth] : {std::pair{DockTarget(DockTarget::Kind::settings), 384.0 - 9},
                                                   std::pair{DockTarget::account(m_accounts[1].id), 296.0 - 9},
                                                   std::pair{DockTarget(DockTarget::Kind::projects), 340.0 - 9},
                                                   std::pair{DockTarget::account(m_accounts[0].id), 296.0 - 9}}) {
            tapStrip(target, sprang);
            QCOMPARE(currentPage()->property("width").toReal(), restingWidth);
        }
        disconnect(watch);
        QVERIFY(sprang);
        for (const Widths &seen : widths) {
            // Zeros come from a page that has no size yet and are left out. After that every value
            // must equal the first: 0, 375, 375 leaves nothing, while 0, 375, 331 leaves 331 and
            // fails. The first value is copied because removeAll() changes the list it would
            // otherwise refer to.
            QList<qreal> laidOut = seen.values;
            laidOut.removeAll(0);
            if (!laidOut.isEmpty())
                laidOut.removeAll(qreal(laidOut.first()));
            QVERIFY2(laidOut.isEmpty(), qPrintable(seen.title));
        }
    }

    void stripItemsReportTheirCentres()
    {
        showDock();
        const auto centers = m_dock->view()->centers();
        // Two rings, projects and settings. Add has no item on the strip as long as there are
        // accounts.
        QCOMPARE(centers.size(), 4);
        // The first ring's dial: below the strip's top padding and the ring's own.
        QCOMPARE(centers.value(DockTarget::account(m_accounts[0].id)), 26.0 + 6 + 22);
        QVERIFY(centers.value(DockTarget::account(m_accounts[1].id)) > centers.value(DockTarget::account(m_accounts[0].id)));
        QVERIFY(centers.value(DockTarget::Kind::settings) > centers.value(DockTarget::Kind::projects));
        QVERIFY(!centers.contains(DockTarget::Kind::add));

        m_store->removeAccount(m_accounts[0].id);
        m_store->removeAccount(m_accounts[1].id);
        QTRY_VERIFY(m_dock->view()->centers().contains(DockTarget::Kind::add));
        // Add has taken the place of both rings, beside projects and settings.
        QCOMPARE(m_dock->view()->centers().size(), 3);
        QCOMPARE(m_dock->view()->highlightedTarget(), DockTarget(DockTarget::Kind::add));
        QCOMPARE(m_dock->view()->bubbleWidth(), 340.0);
    }

    void theInputRegionIsTheStripAndTheBubble()
    {
        showDock();
        // The mask covers less than the panel, so points are tested inside and outside it. With a
        // width of 480 they lie at x = 479, 460, 447 and 308 from the right edge inwards, and at 5
        // and 447 near the bottom, where neither the strip nor the bubble reaches.
        const QRegion mask = m_dock->panel()->mask();
        const int width = m_dock->panel()->width();
        QVERIFY(mask.contains(QPoint(width - 1, 10))); // the strip's flare at the screen edge
        QVERIFY(!mask.contains(QPoint(width - 20, 5)));
        QVERIFY(mask.contains(QPoint(width - 33, 60))); // the first ring
        QVERIFY(mask.contains(QPoint(width - 66 - 6 - 100, 60))); // the bubble
        QVERIFY(!mask.contains(QPoint(5, m_dock->panel()->height() - 5)));
        QVERIFY(!mask.contains(QPoint(width - 33, m_dock->panel()->height() - 5)));
    }

    void aChangeThatCouldNotBeSavedIsToldUnderThePage()
    {
        showDock();
        auto *line = root()->findChild<QQuickItem *>(QStringLiteral("saveProblem"));
        QVERIFY(line);
        QVERIFY(!line->isVisible());
        auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        // Reached through two levels of parents, so the test depends on how the host is nested
        // inside the bubble in QML.
        QQuickItem *bubble = host->parentItem()->parentItem();
        const qreal pageOnly = bubble->height();

        const QString file = QDir::homePath() + "/.config/Quotaring/Quotaring.conf";
        // The message shows the home folder as ~ and puts the reason given here after the colon.
        SaveStatus::shared().report(file, QStringLiteral("the disk is full"));
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->property("text").toString(),
                 QStringLiteral("Couldn't save ~/.config/Quotaring/Quotaring.conf: the disk is full. Quotaring keeps trying."));
        QCOMPARE(bubble->height(), pageOnly + line->height());
        const QPointF inLine = line->mapToScene(QPointF(line->width() / 2, line->height() / 2));
        // The mask has to grow with the bubble, or the new line would lie outside the input
        // region. It may follow a moment after the line appears, hence the wait.
        QTRY_VERIFY(m_dock->panel()->mask().contains(inLine.toPoint()));

        // Reporting no problem for the same file clears it. The status is shared by the whole
        // process, so this also keeps the message out of the tests that follow.
        SaveStatus::shared().report(file, std::nullopt);
        QTRY_VERIFY(!line->isVisible());
        QCOMPARE(bubble->height(), pageOnly);
    }

    void storeChangesReachTheRings()
    {
        // The reading goes to the second account, so ring 1 has to show it; this also checks that
        // rings follow the order of the accounts.
        m_store->storeRuntime(StoreFixture::usage(42, 10), m_accounts[1].id);
        QTRY_COMPARE(m_dock->rings()->rings()[1].value, std::optional<double>(42));
        QCOMPARE(m_dock->rings()->rings()[1].percentText, QStringLiteral("42%"));
    }

    void anAnswerRedrawsOnlyItsRing()
    {
        m_store->storeRuntime(StoreFixture::usage(10, 10), m_accounts[0].id);
        m_store->storeRuntime(StoreFixture::usage(20, 10), m_accounts[1].id);
        QTRY_COMPARE(m_dock->rings()->rings()[1].value, std::optional<double>(20));
        QVERIFY(!m_dock->rings()->rings()[0].percentDimmed);

        // An hour on, both readings are stale; an answer for the second
        // account redraws its ring only.
        const Date later = Clock::now().addSeconds(3600);
        // Stands in for the clock of the whole process and stays at one moment until
        // Clock::reset(). The time is captured by value, so the function does not depend on this
        // variable.
        Clock::setNow([later] { return later; });
        QSignalSpy changes(m_dock->rings(), &QAbstractItemModel::dataChanged);
        m_store->storeRuntime(StoreFixture::usage(42, 10), m_accounts[1].id);
        QTRY_COMPARE(m_dock->rings()->rings()[1].value, std::optional<double>(42));
        QCOMPARE(changes.count(), 1);
        // The first argument of dataChanged is the top left index of the changed range, and its
        // row is the position of the ring.
        QCOMPARE(changes[0][0].value<QModelIndex>().row(), 1);
        // This reading is an hour old by now, but its ring still looks fresh, as the answer for
        // the other account did not make it compute its state again.
        QVERIFY(!m_dock->rings()->rings()[0].percentDimmed);

        // The others follow at a change that concerns them all.
        m_store->setRefreshMinutes(m_store->refreshMinutes());
        // Setting the interval to the value it already has is enough to refresh every ring. The
        // first one is now dimmed, while the second is not, as its reading was stored at the later
        // time.
        QTRY_VERIFY(m_dock->rings()->rings()[0].percentDimmed);
        QVERIFY(!m_dock->rings()->rings()[1].percentDimmed);
        Clock::reset();
    }
};

// The GUI variant of the macro, since windows, key presses and qGuiApp need a running GUI
// application.
QUOTARING_GUI_TEST_MAIN(TestDockPanel)
#include "tst_dockpanel.moc"
