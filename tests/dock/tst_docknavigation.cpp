/*
 * Drives a DockNavigation object directly, without a window or a QML engine, and checks what it
 * derives from the state it is given: screen, chosen target, accounts, heights, centres and edge.
 * A test feeds the view through setters or select(), then reads back the page, highlight, key,
 * width or placement, in places with signal spies that count the announcements. The table tests
 * take their rows from the matching _data() slot, where plain words stand for accounts because ids
 * are random and not known until the test runs. No state is shared between the tests.
 */
#include "docknavigation.h"
#include "testhome.h"

#include <QSignalSpy>

#include <memory>

namespace {
// The id is random on every call, so two accounts of the same name still differ, and a test must
// keep the returned value if it wants to compare ids later. The third field is the first letter of
// the name, "W" for "Work".
Account makeAccount(const QString &name)
{
    return {QUuid::createUuid(), name, name.left(1), std::nullopt, std::nullopt};
}
}

// QTest runs the private slots as tests and feeds name() from name_data(), so the two names of a
// table test have to change together.
class TestDockNavigation : public QObject
{
    Q_OBJECT

private slots:
    // With no accounts the view falls back to add, which shows the welcome page at 340 wide. The
    // first stored account then takes over without a select() call, and the bubble narrows to 296.
    void startsOnMainWithTheFirstAccount()
    {
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        QCOMPARE(view.effectiveSelection(), DockTarget(DockTarget::Kind::add));
        QCOMPARE(view.page(), DockNavigation::Page::Welcome);
        QCOMPARE(view.bubbleWidth(), 340.0);

        const Account work = makeAccount("Work");
        view.setAccounts({work, makeAccount("Home")});
        QCOMPARE(view.effectiveSelection(), DockTarget::account(work.id));
        QCOMPARE(view.highlightedTarget(), DockTarget::account(work.id));
        QCOMPARE(view.page(), DockNavigation::Page::Account);
        QCOMPARE(view.pageTitle(), QStringLiteral("Work"));
        QCOMPARE(view.bubbleWidth(), 296.0);
    }

    // The rows cross a stored selection with the number of accounts. Projects holds either way; a
    // selection that cannot be shown on main gives way to the first account, or to add if there is
    // none. Settings is among those that give way, as it is a screen of its own.
    void effectiveSelection_data()
    {
        QTest::addColumn<QString>("selection"); // "", "first", "second", "gone" or a target text
        QTest::addColumn<int>("accountCount");
        QTest::addColumn<QString>("expected"); // "first", "second" or a target text
        QTest::newRow("nothing chosen") << "" << 2 << "first";
        QTest::newRow("projects") << "projects" << 2 << "projects";
        QTest::newRow("projects without accounts") << "projects" << 0 << "projects";
        QTest::newRow("an existing account") << "second" << 2 << "second";
        QTest::newRow("a removed account") << "gone" << 2 << "first";
        QTest::newRow("a removed account, none left") << "gone" << 0 << "add";
        QTest::newRow("add with accounts") << "add" << 2 << "first";
        QTest::newRow("add without accounts") << "add" << 0 << "add";
        QTest::newRow("settings") << "settings" << 2 << "first";
    }

    // For example, "a removed account, none left" turns "gone" into an id that belongs to no
    // account, and the count 0 leaves the list empty, so the result has to be add.
    void effectiveSelection()
    {
        QFETCH(QString, selection);
        QFETCH(int, accountCount);
        QFETCH(QString, expected);
        // Both accounts are made whatever the count is, so that "first" and "second" have ids to
        // resolve to. The view gets just the first accountCount of them.
        const QList<Account> all = {makeAccount("First"), makeAccount("Second")};
        const QList<Account> accounts = all.mid(0, accountCount);
        // An empty text means that nothing was selected, which is a different case from an account
        // that is gone. Words not handled here are parsed as target texts.
        const auto target = [&](const QString &name) -> std::optional<DockTarget> {
            if (name.isEmpty())
                return std::nullopt;
            if (name == "first")
                return DockTarget::account(all[0].id);
            if (name == "second")
                return DockTarget::account(all[1].id);
            if (name == "gone")
                return DockTarget::account(QUuid::createUuid());
            return DockTarget::fromText(name);
        };
        DockNavigation view(Screen(Screen::Kind::main), target(selection));
        view.setAccounts(accounts);
        // No row leaves the expected column empty, so target() has a value to dereference here.
        QCOMPARE(view.effectiveSelection(), *target(expected));
    }

    // Two kinds of choice have to stay apart: settings changes the screen and leaves the selection
    // alone, while an account or projects changes the selection and shows it on main.
    void selectNavigates()
    {
        const Account work = makeAccount("Work");
        const Account home = makeAccount("Home");
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        view.setAccounts({work, home});

        view.select(DockTarget::account(home.id));
        QCOMPARE(view.screen().kind(), Screen::Kind::main);
        QCOMPARE(*view.selection(), DockTarget::account(home.id));

        // Settings keeps the selection, so Back returns to the same card.
        view.select(DockTarget::Kind::settings);
        QCOMPARE(view.screen().kind(), Screen::Kind::settings);
        QCOMPARE(*view.selection(), DockTarget::account(home.id));
        QCOMPARE(view.highlightedTarget(), DockTarget(DockTarget::Kind::settings));
        view.setScreen(Screen(Screen::Kind::main));
        QCOMPARE(view.highlightedTarget(), DockTarget::account(home.id));

        // Starting from an edit screen shows that choosing projects also leaves that screen, with
        // no setScreen() call in between.
        view.setScreen(Screen::edit(work, false));
        view.select(DockTarget::Kind::projects);
        QCOMPARE(view.screen().kind(), Screen::Kind::main);
        QCOMPARE(view.page(), DockNavigation::Page::Projects);

        // Taps arrive from QML as target texts; unknown texts change nothing.
        view.select(QStringLiteral("account(%1)").arg(uuidText(work.id)));
        QCOMPARE(view.effectiveSelection(), DockTarget::account(work.id));
        // The text has the right shape but its id cannot be parsed, so it is dropped and the work
        // account stays selected.
        view.select(QStringLiteral("account(nonsense)"));
        QCOMPARE(view.effectiveSelection(), DockTarget::account(work.id));
    }

    // Add is chosen explicitly here, not reached by default, and still gives way once an account
    // is stored. A newly added account therefore shows up without a further selection.
    void addFallsBackToTheFirstAccountOnceOneExists()
    {
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        view.select(DockTarget::Kind::add);
        QCOMPARE(view.page(), DockNavigation::Page::Welcome);
        const Account first = makeAccount("Personal");
        view.setAccounts({first});
        QCOMPARE(view.screenKey(), "main-account(" + uuidText(first.id) + ")");
        QCOMPARE(view.page(), DockNavigation::Page::Account);
    }

    // The accountStored column says whether the edited account is in the view's list. If it is
    // not, because it is new or was removed, there is no account to highlight and settings stands
    // in for it.
    void highlightedTarget_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("accountStored");
        QTest::addColumn<QString>("expected"); // "account" or a target text
        QTest::newRow("settings") << int(Screen::Kind::settings) << false << true << "settings";
        QTest::newRow("fix mix-up") << int(Screen::Kind::fixMixup) << false << true << "account";
        QTest::newRow("edit existing") << int(Screen::Kind::edit) << false << true << "account";
        QTest::newRow("edit new") << int(Screen::Kind::edit) << true << false << "settings";
        QTest::newRow("edit of a removed account") << int(Screen::Kind::edit) << false << false << "settings";
    }

    // The selection is the other account in every row, so a result of "account" must come from the
    // screen shown and not from what is selected.
    void highlightedTarget()
    {
        QFETCH(int, screen);
        QFETCH(bool, isNew);
        QFETCH(bool, accountStored);
        QFETCH(QString, expected);
        const Account account = makeAccount("Work");
        const Account other = makeAccount("Other");
        DockNavigation view(Screen(Screen::Kind::main), DockTarget::account(other.id));
        view.setAccounts(accountStored ? QList<Account>{other, account} : QList<Account>{other});
        switch (Screen::Kind(screen)) {
        case Screen::Kind::edit:
            view.setScreen(Screen::edit(account, isNew));
            break;
        case Screen::Kind::fixMixup:
            view.setScreen(Screen::fixMixup(account));
            break;
        // Settings is the row that lands here; the edit and fix screens carry an account and are
        // built by their own functions.
        default:
            view.setScreen(Screen(Screen::Kind(screen)));
        }
        const DockTarget want = expected == "account" ? DockTarget::account(account.id) : *DockTarget::fromText(expected);
        QCOMPARE(view.highlightedTarget(), want);
        QCOMPARE(view.highlighted(), want.text());
        QCOMPARE(view.bubbleWidth(), 384.0);
    }

    // The key is made of main and the effective target, of edit or fix and the account's id, or of
    // settings alone. As it uses the effective target, storing the first account turns main-add
    // into that account's key although nothing was selected.
    void screenKeys()
    {
        const Account account = makeAccount("Work");
        const QString id = uuidText(account.id);
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        QCOMPARE(view.screenKey(), QStringLiteral("main-add"));
        view.setAccounts({account});
        QCOMPARE(view.screenKey(), "main-account(" + id + ")");
        view.select(DockTarget::Kind::projects);
        QCOMPARE(view.screenKey(), QStringLiteral("main-projects"));
        view.setScreen(Screen::edit(account, true));
        QCOMPARE(view.screenKey(), "edit-" + id);
        QCOMPARE(view.page(), DockNavigation::Page::Edit);
        QCOMPARE(view.pageTitle(), QStringLiteral("Work"));
        view.setScreen(Screen::fixMixup(account));
        QCOMPARE(view.screenKey(), "fix-" + id);
        view.setScreen(Screen(Screen::Kind::settings));
        QCOMPARE(view.screenKey(), QStringLiteral("settings"));
    }

    // The spies are not cleared along the way, so every count below is a running total.
    void screenKeyIsAnnouncedOnlyWhenItChanges()
    {
        const Account work = makeAccount("Work");
        const Account home = makeAccount("Home");
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        // Stored before the spies exist, so the step from main-add to this account's key is not
        // counted.
        view.setAccounts({work});
        QSignalSpy keys(&view, &DockNavigation::screenKeyChanged);
        QSignalSpy pages(&view, &DockNavigation::pageChanged);

        // A store change that leaves the shown account in place keeps the page.
        view.setAccounts({work, home});
        // This account was already shown by default. Selecting it fills the selection but leaves
        // the effective target, and with it the key, as it was.
        view.select(DockTarget::account(work.id));
        QCOMPARE(keys.count(), 0);
        Account renamed = work;
        renamed.name = "Job";
        view.setAccounts({renamed, home});
        QCOMPARE(keys.count(), 0);
        // The key holds the id and not the name, so the rename left it alone. The page was
        // announced once in total over the two store changes and the select().
        QCOMPARE(pages.count(), 1);

        // Switching between two accounts replaces the page.
        view.select(DockTarget::account(home.id));
        QCOMPARE(keys.count(), 1);
        view.setScreen(Screen::edit(home, false));
        view.setScreen(Screen::edit(home, false));
        // One change for the switch to the other account and one for its edit screen; setting the
        // same edit screen again adds nothing.
        QCOMPARE(keys.count(), 2);
    }

    // On main the bubble's top sits 28 above the ring's centre, but at least 10 below the panel's
    // top, and the arrow makes up the difference. A ring at 150 gives 150 - 28 = 122 and an arrow
    // at 28; a ring at 30 would give 2, which is raised to 10, so the arrow is at 30 - 10 = 20.
    // Settings keeps its top at 10, so its arrow goes to 400 - 10 = 390. An unknown centre gives
    // 10 and 28.
    void placement_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("centreKnown");
        QTest::addColumn<qreal>("centre");
        QTest::addColumn<qreal>("topInset");
        QTest::addColumn<qreal>("arrowY");
        QTest::newRow("before any report") << int(Screen::Kind::main) << false << 0.0 << 10.0 << 28.0;
        QTest::newRow("ring at 150") << int(Screen::Kind::main) << true << 150.0 << 122.0 << 28.0;
        QTest::newRow("ring near the top") << int(Screen::Kind::main) << true << 30.0 << 10.0 << 20.0;
        QTest::newRow("settings tool at 400") << int(Screen::Kind::settings) << true << 400.0 << 10.0 << 390.0;
        QTest::newRow("settings, not reported") << int(Screen::Kind::settings) << false << 0.0 << 10.0 << 28.0;
    }

    void placement()
    {
        QFETCH(int, screen);
        QFETCH(bool, centreKnown);
        QFETCH(qreal, centre);
        QFETCH(qreal, topInset);
        QFETCH(qreal, arrowY);
        const Account account = makeAccount("Work");
        DockNavigation view(Screen(Screen::Kind(screen)), std::nullopt);
        view.setAccounts({account});
        view.setHeights(1000, 300);
        // Read after the accounts are set, because on main the highlight then moves from add to
        // the account. A centre stored under the earlier target would not place the bubble.
        const DockTarget highlighted = view.highlightedTarget();
        // The centre of projects is there in every row, so the rows without a known centre also
        // show that another target's centre does not move the bubble.
        QHash<DockTarget, qreal> centers{{DockTarget::Kind::projects, 700}};
        if (centreKnown)
            centers.insert(highlighted, centre);
        view.setCenters(centers);
        QCOMPARE(view.bubbleTopInset(), topInset);
        QCOMPARE(view.arrowY(), arrowY);
    }

    // From the bottom edge the bubble mirrors the top edge's rule, in a panel
    // 1000 high.
    void placementFromTheBottom_data()
    {
        // The bubble's bottom goes 28 below the ring's centre, but not past 990. A ring at 800
        // gives 828, so a bubble 300 high starts at 528 with its arrow at 272. For 980 the limit
        // applies: top 690, arrow 290. A height of 1200 does not fit, so the top stops at 10 and
        // the arrow is at 800 - 10 = 790. Settings ends at 990, which gives 990 - 900 = 90 and 950
        // - 90 = 860.
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("centreKnown");
        QTest::addColumn<qreal>("centre");
        QTest::addColumn<qreal>("bubbleHeight");
        QTest::addColumn<qreal>("topInset");
        QTest::addColumn<qreal>("arrowY");
        QTest::newRow("before any report") << int(Screen::Kind::main) << false << 0.0 << 300.0 << 690.0 << 272.0;
        QTest::newRow("ring at 800") << int(Screen::Kind::main) << true << 800.0 << 300.0 << 528.0 << 272.0;
        QTest::newRow("ring near the bottom") << int(Screen::Kind::main) << true << 980.0 << 300.0 << 690.0 << 290.0;
        QTest::newRow("card taller than the room") << int(Screen::Kind::main) << true << 800.0 << 1200.0 << 10.0
                                                   << 790.0;
        QTest::newRow("settings tool at 950") << int(Screen::Kind::settings) << true << 950.0 << 900.0 << 90.0
                                              << 860.0;
    }

    void placementFromTheBottom()
    {
        QFETCH(int, screen);
        QFETCH(bool, centreKnown);
        QFETCH(qreal, centre);
        QFETCH(qreal, bubbleHeight);
        const Account account = makeAccount("Work");
        DockNavigation view(Screen(Screen::Kind(screen)), std::nullopt);
        view.setAccounts({account});
        QSignalSpy placement(&view, &DockNavigation::placementChanged);
        QSignalSpy edge(&view, &DockNavigation::edgeChanged);
        // The edge is set before the heights and centres, so the two counts below belong to it
        // alone. Setting the same edge again must not announce anything.
        view.setEdge(DockPlacement::Edge::bottom);
        view.setEdge(DockPlacement::Edge::bottom);
        QVERIFY(view.fromBottom());
        QCOMPARE(placement.count(), 1);
        QCOMPARE(edge.count(), 1);
        view.setHeights(1000, bubbleHeight);
        if (centreKnown)
            view.setCenters({{view.highlightedTarget(), centre}});
        // QTEST compares with the named column of the current row, so these two columns need no
        // QFETCH.
        QTEST(view.bubbleTopInset(), "topInset");
        QTEST(view.arrowY(), "arrowY");
    }

    void centresFromQml()
    {
        const Account account = makeAccount("Work");
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        view.setAccounts({account});
        view.setHeights(1000, 300);
        QSignalSpy placement(&view, &DockNavigation::placementChanged);
        const QVariantMap report{{DockTarget::account(account.id).text(), 150.0},
                                 {QStringLiteral("settings"), 400.0},
                                 {QStringLiteral("bogus"), 5.0}};
        // The keys of the map are parsed as target texts. "bogus" names no target and is left out,
        // so three entries become two centres, and the ring at 150 puts the bubble at 150 - 28 =
        // 122.
        view.setCenters(report);
        QCOMPARE(view.centers().size(), 2);
        QCOMPARE(view.bubbleTopInset(), 122.0);
        QCOMPARE(placement.count(), 1);
        view.setCenters(report);
        QCOMPARE(placement.count(), 1);
    }

    // Closing before an action is set has to be harmless; the counter then shows that the action
    // runs once per call.
    void closeRunsTheControllersAction()
    {
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        view.close();
        int closes = 0;
        view.setCloseAction([&] { ++closes; });
        view.close();
        QCOMPARE(closes, 1);
    }

    // Targets travel to QML and back as text, so the conversion must lose nothing. Parsing is
    // strict: an account needs an id, and case counts, so "Settings" is no target.
    void targetTexts()
    {
        const QUuid id = QUuid::createUuid();
        for (const DockTarget &target : {DockTarget::account(id), DockTarget(DockTarget::Kind::add),
                                         DockTarget(DockTarget::Kind::projects), DockTarget(DockTarget::Kind::settings)})
            QCOMPARE(*DockTarget::fromText(target.text()), target);
        QCOMPARE(*DockTarget::fromText("account(" + id.toString(QUuid::WithoutBraces) + ")"), DockTarget::account(id));
        QVERIFY(!DockTarget::fromText("account()"));
        QVERIFY(!DockTarget::fromText("Settings"));
        QVERIFY(DockTarget::account(id) != DockTarget::account(QUuid::createUuid()));
    }

    // The popup opened last and still open, or none; a popup that went away counts as closed.
    void openPopupsAsQmlReportsThem()
    {
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        QObject menu;
        auto picker = std::make_unique<QObject>();
        QCOMPARE(view.openPopup(), nullptr);
        view.reportPopup(&menu, true);
        view.reportPopup(picker.get(), true);
        QCOMPARE(view.openPopup(), picker.get());
        // More than one popup can be open, and the view remembers their order: with the picker
        // closed the menu is the answer again, not null.
        view.reportPopup(picker.get(), false);
        QCOMPARE(view.openPopup(), &menu);
        view.reportPopup(picker.get(), true);
        // Deleted without a report that it closed. The view has to drop it by itself, or
        // openPopup() would return a dangling pointer.
        picker.reset();
        QCOMPARE(view.openPopup(), &menu);
        // The menu is reported open again while it is still known as open, yet one closing report
        // is enough to remove it, so a repeated report must not add a second entry.
        view.reportPopup(&menu, true);
        view.reportPopup(&menu, false);
        QCOMPARE(view.openPopup(), nullptr);
    }

    // The window's shape follows the areas QML reports; an equal report changes nothing.
    void areasAsQmlReportsThem()
    {
        DockNavigation view(Screen(Screen::Kind::main), std::nullopt);
        QSignalSpy changed(&view, &DockNavigation::areasChanged);
        view.setAreas(QRectF(300, 0, 60, 200), QRectF(0, 0, 290, 120), 40);
        view.setAreas(QRectF(300, 0, 60, 200), QRectF(0, 0, 290, 120), 40);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.bubbleArea(), QRectF(0, 0, 290, 120));
        // Both rectangles stay equal and just the arrow moves from 40 to 52, which has to count as
        // a change as well.
        view.setAreas(QRectF(300, 0, 60, 200), QRectF(0, 0, 290, 120), 52);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(view.bubbleArrowY(), 52.0);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QUOTARING_TEST_MAIN(TestDockNavigation)
#include "tst_docknavigation.moc"
