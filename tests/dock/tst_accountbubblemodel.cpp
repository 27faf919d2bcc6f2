/*
 * Drives the models behind the card, its banners and its footer against a real AccountStore on a
 * fixed clock. A test stores a changed runtime through setRuntime(), and the models made by
 * viewOf() take it up: plain getters such as the banner's text answer with the new state at once,
 * while the changed signal comes later, from the event loop. Tests that count redraws therefore
 * wait with QTRY. They also let the store's launch refresh end first, through waitForLaunch(), so
 * that it adds no redraws of its own.
 */
#include "accountbubblemodel.h"
#include "accountstorehelpers.h"
#include "claudecodelauncher.h"
#include "labelmismatchbannermodel.h"
#include "launchnotes.h"
#include "refreshfootermodel.h"
#include "recordingtool.h"
#include "statusbannermodel.h"
#include "toolsearchpath.h"
#include "usagesectionmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// Gives three sections: the session at 42% with its reset an hour after the reading, All models at
// 7% and Sonnet at 3%, both without a reset time.
UsageSnapshot snapshotFrom(Date fetchedAt)
{
    return UsageSnapshot{
        UsageWindow{42, fetchedAt.addSeconds(3600)}, UsageWindow{7, {}}, {}, UsageWindow{3, {}}, fetchedAt};
}

}

// The card's views over a real store: one account "Work" with its own
// profile folder, and the default-profile account "Home".
class TestAccountBubbleModel : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;
    Account m_work;
    Account m_home;

    // Makes one of the card's models and wires it up; the models share these three setters, so one
    // template serves them. The caller owns the model, while store and dock stay with the fixture,
    // so a model must be gone before cleanup() runs.
    template <typename Model> std::unique_ptr<Model> viewOf(const Account &account)
    {
        auto model = std::make_unique<Model>();
        model->setStore(m_store.get());
        model->setDock(m_dock.get());
        model->setAccountId(uuidText(account.id));
        return model;
    }

    // A store whose launch refresh has not run yet.
    void makeStore()
    {
        m_store = std::make_unique<AccountStore>();
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
        m_dock->setAccounts(m_store->accounts());
    }

    // Changes a copy and stores it back whole, since the views learn of a change through
    // storeRuntime(). Fields the callback leaves alone keep their values, so later calls build on
    // earlier ones.
    void setRuntime(const Account &account, const std::function<void(AccountRuntime &)> &change)
    {
        AccountRuntime runtime = m_store->runtime(account.id);
        change(runtime);
        m_store->storeRuntime(runtime, account.id);
    }

private slots:
    // The order matters: the home is reset before the account list is saved, the list is saved
    // before the store that reads it is made, and the clock is fixed before the store can ask for
    // the time.
    void init()
    {
        resetHome();
        m_clock = std::make_unique<FixedClock>();
        m_work = makeAccount("Work", profilePath(".claude-work"));
        m_home = makeAccount("Home");
        storeAccountList({m_work, m_home});
        makeStore();
    }

    void cleanup()
    {
        m_dock.reset();
        m_store.reset();
        m_clock.reset();
    }

    // The event loop has not run since the store was made, so there is no answer yet: name and
    // badge come from the account, the subtitle from its folder, and the loading row shows while
    // there are no sections.
    void accountWithoutRuntimeEntry()
    {
        const auto card = viewOf<AccountBubbleModel>(m_work);
        const auto banner = viewOf<StatusBannerModel>(m_work);
        QVERIFY(card->hasAccount());
        QCOMPARE(card->name(), "Work");
        QCOMPARE(card->badge(), "W");
        QCOMPARE(card->plan(), QString());
        QCOMPARE(card->subtitle(), "~/.claude-work");
        QVERIFY(!card->showsLabelMismatch());
        QVERIFY(card->showsLoadingRow());
        QVERIFY(card->sections()->rows().isEmpty());
        QVERIFY(!banner->shown());
    }

    void followsTheStore()
    {
        const auto card = viewOf<AccountBubbleModel>(m_work);
        QAbstractItemModelTester tester(card->sections(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(card.get(), &AccountViewModel::changed);
        setRuntime(m_work, [](AccountRuntime &runtime) {
            runtime.status = AccountStatus::Kind::ok;
            runtime.profile = AccountProfile{"ann@example.com", "Acme", "Max"};
            runtime.snapshot = snapshotFrom(Clock::now());
        });
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(card->plan(), "Max");
        QCOMPARE(card->subtitle(), "ann@example.com \u00B7 Acme");
        QVERIFY(!card->showsLoadingRow());
        QStringList titles;
        for (QObject *section : card->sections()->rows())
            titles.append(qobject_cast<UsageSectionModel *>(section)->title());
        QCOMPARE(titles, (QStringList{"Current session", "All models", "Sonnet"}));

        // The next reading updates the rows in place; a window gone takes its row only.
        QVERIFY(waitForLaunch(*m_store));
        // Taken after the launch refresh has ended, so the comparison below sees the effect of the
        // next reading alone. The count of three also shows that the refresh kept the snapshot.
        const QList<QObject *> rows = card->sections()->rows();
        QCOMPARE(rows.size(), 3);
        QSignalSpy removed(card->sections(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(card->sections(), &QAbstractItemModel::rowsInserted);
        setRuntime(m_work, [](AccountRuntime &runtime) {
            runtime.snapshot = snapshotFrom(Clock::now());
            runtime.snapshot->sevenDaySonnet.reset();
        });
        QTRY_COMPARE(card->sections()->count(), 2);
        // Compares pointers: the first two section objects must be the same ones as before, not
        // new ones with equal titles.
        QCOMPARE(card->sections()->rows(), rows.mid(0, 2));
        // One removal and no insertion rule out a model that clears and refills its rows, which
        // would end with the same count.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 0);
    }

    void storeChangesOfOneTurnRedrawOnce()
    {
        QVERIFY(waitForLaunch(*m_store));
        const auto card = viewOf<AccountBubbleModel>(m_work);
        QSignalSpy redrawn(card.get(), &AccountViewModel::changed);
        for (int i = 1; i <= 50; ++i) {
            setRuntime(m_work, [i](AccountRuntime &runtime) {
                // The status is loading for 1 to 49 and ok for 50, and the utilization is the same
                // number, so the 50 read at the end shows that the last change won.
                runtime.status = i < 50 ? AccountStatus::Kind::loading : AccountStatus::Kind::ok;
                runtime.snapshot = snapshotFrom(Clock::now());
                runtime.snapshot->fiveHour->utilization = i;
            });
        }
        QCOMPARE(redrawn.count(), 0);
        QTRY_COMPARE(redrawn.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(redrawn.count(), 1);
        QVERIFY(!card->sections()->rows().isEmpty());
        const auto *session = qobject_cast<UsageSectionModel *>(card->sections()->rows().first());
        QCOMPARE(session->window()->utilization, 50.0);

        // A later turn's change is drawn again.
        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.status = AccountStatus::Kind::loading; });
        QTRY_COMPARE(redrawn.count(), 2);
    }

    // Another account's answer redraws nothing of this card; its own answer
    // does, and so does a refresh's start (the footer's spinner).
    void followsOnlyWhatConcernsTheCard()
    {
        QVERIFY(waitForLaunch(*m_store));
        const auto card = viewOf<AccountBubbleModel>(m_work);
        const auto footer = viewOf<RefreshFooterModel>(m_work);
        QSignalSpy cardRedrawn(card.get(), &AccountViewModel::changed);
        QSignalSpy footerRedrawn(footer.get(), &AccountViewModel::changed);
        setRuntime(m_home, [](AccountRuntime &runtime) { runtime.snapshot = snapshotFrom(Clock::now()); });
        // A redraw comes after its cause, from the event loop, so its absence means something only
        // once a few turns have passed.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(cardRedrawn.count(), 0);
        QCOMPARE(footerRedrawn.count(), 0);

        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.snapshot = snapshotFrom(Clock::now()); });
        QTRY_COMPARE(cardRedrawn.count(), 1);
        QTRY_COMPARE(footerRedrawn.count(), 1);

        // Notes what the footer says at each of its redraws, because the refresh may be over again
        // before a check from outside would see it running.
        QList<bool> spinning;
        connect(footer.get(), &AccountViewModel::changed, this, [&] { spinning.append(footer->refreshing()); });
        // The task is kept and waited for at the end, so the refresh doesn't go on after the test
        // has let go of its models.
        QCoro::Task<> refreshing = m_store->refresh(true);
        QTRY_VERIFY(spinning.contains(true));
        QCoro::waitFor(refreshing);
    }

    void staleReadingGreysEverySection()
    {
        QVERIFY(waitForLaunch(*m_store));
        const auto card = viewOf<AccountBubbleModel>(m_work);
        QSignalSpy redrawn(card.get(), &AccountViewModel::changed);
        const Date fetchedAt = Clock::now();
        setRuntime(m_work, [&](AccountRuntime &runtime) { runtime.snapshot = snapshotFrom(fetchedAt); });
        QTRY_COMPARE(redrawn.count(), 1);
        QCOMPARE(card->sections()->count(), 3);
        for (QObject *section : card->sections()->rows())
            QCOMPARE(qobject_cast<UsageSectionModel *>(section)->staleSince(), std::optional<Date>());

        // Three minutes on, the same reading counts as stale. The unchanged runtime is then stored
        // again, which makes the card look at the clock anew.
        m_clock->advance(180);
        setRuntime(m_work, [](AccountRuntime &) {});
        QTRY_COMPARE(redrawn.count(), 2);
        QCOMPARE(card->sections()->count(), 3);
        for (QObject *section : card->sections()->rows())
            QCOMPARE(qobject_cast<UsageSectionModel *>(section)->staleSince(), std::optional(fetchedAt));
    }

    void copyTerminalCommandReplacesTheClipboard()
    {
        QGuiApplication::clipboard()->setText("something the user copied before");
        viewOf<AccountBubbleModel>(m_work)->copyTerminalCommand();
        QCOMPARE(QGuiApplication::clipboard()->text(), terminalCommand(m_work));
    }

    void editAccountOpensTheEditor()
    {
        viewOf<AccountBubbleModel>(m_work)->editAccount();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
        QCOMPARE(m_dock->screen().account(), m_work);
        QVERIFY(!m_dock->screen().isNew());
    }

    void chatIsNamedInTheMenu() { QCOMPARE(viewOf<AccountBubbleModel>(m_work)->chatSiteName(), "Claude.ai"); }

    // A card may still be there when its account is removed. It must then report no account, and
    // editAccount() must do nothing, so the dock stays on the main screen it began with.
    void removedAccountShowsNothing()
    {
        const auto card = viewOf<AccountBubbleModel>(m_work);
        m_store->removeAccount(m_work.id);
        QVERIFY(!card->hasAccount());
        card->editAccount();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }

    void statusBannerTexts()
    {
        const auto banner = viewOf<StatusBannerModel>(m_work);
        setRuntime(m_work, [](AccountRuntime &runtime) {
            runtime.status = AccountStatus::failed("Anthropic returned HTTP 500.");
        });
        QVERIFY(banner->shown());
        QCOMPARE(banner->text(), "Anthropic returned HTTP 500.");
        QCOMPARE(banner->icon(), "exclamationmark.triangle.fill");
        QCOMPARE(banner->dataAgeText(), QString());
        QCOMPARE(banner->actionTitle(), QString());

        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.snapshot = snapshotFrom(Clock::now()); });
        // 300 seconds on the fixed clock give the "5 min ago" below; the text is worked out when
        // it is read, with no new change in the store.
        m_clock->advance(5 * 60);
        QCOMPARE(banner->dataAgeText(), "Showing data from 5 min ago.");
    }

    void tryAgainForcesARefresh()
    {
        const auto banner = viewOf<StatusBannerModel>(m_work);
        // The denied keychain gives the button its Try Again, and the next fetch is put an hour
        // ahead, a wait the forced fetch has to pass over.
        setRuntime(m_work, [](AccountRuntime &runtime) {
            runtime.status = AccountStatus::Kind::keychainDenied;
            runtime.nextAllowedFetch = Clock::now().addSeconds(3600);
        });
        QCOMPARE(banner->actionTitle(), "Try Again");
        banner->runAction();
        // Without a login the forced fetch ends as not signed in.
        QTRY_COMPARE(m_store->runtime(m_work.id).status.kind(), AccountStatus::Kind::notSignedIn);
        QCOMPARE(banner->actionTitle(), "Sign In\u2026");
    }

    void signInOpensClaudeCodeWithTheBanner()
    {
        QTemporaryDir bin;
        const QString record = bin.filePath("record");
        writeRecordingTool(bin.filePath("x-terminal-emulator"), record);
        // Limits the search for programs to this folder, so that the recording tool is started and
        // no terminal of the machine itself.
        const ToolSearchPath onlyBin({bin.path()});

        const auto banner = viewOf<StatusBannerModel>(m_work);
        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.status = AccountStatus::Kind::notSignedIn; });
        banner->runAction();
        std::optional<QStringList> arguments;
        // The terminal runs as a process of its own, so its record is polled for. The assignment
        // inside the condition keeps the arguments for the next check.
        QTRY_VERIFY((arguments = recordedArguments(record)).has_value());
        QVERIFY(readFile(arguments->last()).contains("Sign in with the account you want for Work."));
    }

    // With no terminal anywhere, the card says so under its buttons, for
    // its own account only, until a launch works.
    void noTerminalIsToldOnTheCard()
    {
        // Empty at first, so the first launch finds no terminal; the xterm written into it later
        // lets the second launch work and clears the note.
        QTemporaryDir bin;
        const ToolSearchPath onlyBin({bin.path()});
        const auto card = viewOf<AccountBubbleModel>(m_work);
        const auto other = viewOf<AccountBubbleModel>(m_home);
        const auto banner = viewOf<StatusBannerModel>(m_work);
        QSignalSpy otherNote(other.get(), &AccountViewModel::launchNoteChanged);

        setRuntime(m_work, [](AccountRuntime &runtime) { runtime.status = AccountStatus::Kind::notSignedIn; });
        banner->runAction();
        QTRY_COMPARE(card->launchNote(), "No terminal found: install one, or set TERMINAL.");
        QCOMPARE(banner->launchNote(), card->launchNote());
        QCOMPARE(other->launchNote(), QString());
        QCOMPARE(otherNote.size(), 0);

        writeRecordingTool(bin.filePath("xterm"), bin.filePath("record"));
        card->openClaudeCode();
        QTRY_COMPARE(card->launchNote(), QString());
    }

    // An account with its own folder is offered a new sign-in; for the default profile the button
    // leads to the wizard that fixOpensTheMixupWizard() checks.
    void mismatchBanner_data()
    {
        QTest::addColumn<bool>("defaultProfile");
        QTest::addColumn<QString>("actionTitle");
        QTest::newRow("own profile folder") << false << "Sign In Again\u2026";
        QTest::newRow("default profile") << true << "Fix\u2026";
    }

    void mismatchBanner()
    {
        QFETCH(bool, defaultProfile);
        QFETCH(QString, actionTitle);
        const Account &account = defaultProfile ? m_home : m_work;
        const auto card = viewOf<AccountBubbleModel>(account);
        const auto banner = viewOf<LabelMismatchBannerModel>(account);
        // The profile holds the real address and labelEmail the one /status tells; the banner's
        // detail names the label's first.
        setRuntime(account, [](AccountRuntime &runtime) {
            runtime.profile = AccountProfile{"ann@work.example", {}, {}};
            runtime.labelEmail = "ann@home.example";
        });
        QVERIFY(card->showsLabelMismatch());
        QCOMPARE(banner->title(), "/status shows the wrong account");
        QCOMPARE(banner->detail(), "Says ann@home.example \u00B7 really ann@work.example");
        QCOMPARE(banner->actionTitle(), actionTitle);
    }

    void fixOpensTheMixupWizard()
    {
        setRuntime(m_home, [](AccountRuntime &runtime) {
            runtime.profile = AccountProfile{"ann@work.example", {}, {}};
            runtime.labelEmail = "ann@home.example";
        });
        viewOf<LabelMismatchBannerModel>(m_home)->runAction();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::fixMixup);
        QCOMPARE(m_dock->screen().account(), m_home);
    }
};

QUOTARING_GUI_TEST_MAIN(TestAccountBubbleModel)
#include "tst_accountbubblemodel.moc"
