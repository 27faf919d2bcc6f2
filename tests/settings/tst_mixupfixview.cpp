/*
 * Drives the mix-up wizard's view against a real account store, with login files in a test home
 * and a loopback service answering the usage and profile requests. Each test starts from init(),
 * which writes a default profile whose login and label name different addresses, waits for the
 * store's launch and opens the wizard through the banner. A test then writes a login into the
 * proposed folder, and the profile handler answers for it with m_newLoginEmail, so that member has
 * to be set before the login is written. Results are read from the view, the store's runtime, the
 * stored settings and the requests the service recorded.
 */
#include "accountbubble.h"
#include "accountstorehelpers.h"
#include "colours.h"
#include "docknavigation.h"
#include "labelmismatchbannermodel.h"
#include "mixupfixview.h"
#include "recordingtool.h"
#include "toolsearchpath.h"

#include <QApplication>
#include <QSignalSpy>

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

using Answer = FakeUsageService::Answer;
using namespace std::chrono_literals;

namespace {

// Without a folder the label goes to .claude.json directly in the home, beside the default
// profile's .claude folder and not inside it. A configured folder holds its own .claude.json.
void writeLabel(const std::optional<QString> &configDir, const QString &email)
{
    const QString folder = configDir ? *configDir : testHome().home();
    writeFile(folder + "/.claude.json",
              QJsonDocument(QJsonObject{{"oauthAccount", QJsonObject{{"emailAddress", email}}}}).toJson());
}

// The reply holds the address alone, without a plan, so the "Pro" the tests expect in the status
// is not read from it.
Answer profileOf(const QString &email)
{
    return Answer::json(QJsonDocument(QJsonObject{{"account", QJsonObject{{"email", email}}}}).toJson());
}

}

// The wizard over a real store and the loopback usage service: the banner
// opens it, the watch notices a login in the proposed folder and checks
// whose it is, and the move switches the account's folder.
class TestMixupFixView : public QObject
{
    Q_OBJECT

    FakeUsageService m_service;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;
    std::unique_ptr<MixupFixView> m_view;
    Account m_home;
    QString m_newLoginEmail; // whose login the proposed folder gets
    // Holds back the profile answer for any login but the home one; 0 ms answers at once.
    std::chrono::milliseconds m_newLoginDelay{0};
    // The folder the wizard proposes, taken from the view once it has started; the tests put the
    // new login there.
    QString m_target;

    // Opens the wizard as the card's mismatch banner does.
    void openWizard()
    {
        // The banner lives only as long as this function. What it leaves behind is the dock's
        // screen, and the view, which is given just the store and the dock, has to learn from it
        // which account to fix.
        LabelMismatchBannerModel banner;
        banner.setStore(m_store.get());
        banner.setDock(m_dock.get());
        banner.setAccountId(uuidText(m_home.id));
        QCOMPARE(banner.actionTitle(), "Fix…");
        banner.runAction();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::fixMixup);
        m_view = std::make_unique<MixupFixView>();
        // Set ahead of start(), so the watch runs at 10 ms from its first wait and no test sits
        // out the normal interval.
        m_view->setPollInterval(10ms);
        m_view->setStore(m_store.get());
        m_view->setDock(m_dock.get());
        QCOMPARE(firstStatusAfter([this] { m_view->start(); }), "Checking…");
        m_target = m_view->fix().target;
    }

    // The first status shown after the action; the login test may already have answered by then.
    QString firstStatusAfter(const std::function<void()> &action)
    {
        // Collects the status at each changed signal sent while the action runs. If none is sent,
        // value(0) gives an empty string and the caller's comparison fails.
        QStringList shown;
        const auto connection = connect(m_view.get(), &MixupFixView::changed, this,
                                        [&] { shown.append(m_view->statusText()); });
        action();
        // The slot holds a reference to the local list, so it must be disconnected before this
        // function returns; the view goes on sending changed afterwards.
        disconnect(connection);
        return shown.value(0);
    }

    // The profile documents asked for with that login's token.
    qsizetype profileRequestsWith(const QByteArray &token) const
    {
        // Counting by bearer token keeps the checks of one login apart from those of another and
        // from the home login's own profile request.
        const QList<FakeUsageService::Request> requests = m_service.requests();
        return std::count_if(requests.cbegin(), requests.cend(), [&](const FakeUsageService::Request &request) {
            return request.path() == "/api/oauth/profile" && request.header("Authorization") == "Bearer " + token;
        });
    }

    // The login the user makes in the proposed folder, with the label Claude Code writes there.
    void signInToTarget()
    {
        // m_newLoginEmail serves twice: as the label written here and, through the profile
        // handler, as the account behind "new-token". Label and login therefore agree in this
        // folder whichever address a test picks.
        writeLogin(m_target, "new-token");
        writeLabel(m_target, m_newLoginEmail);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startUsageService(m_service));
        m_service.setAnswer("/api/oauth/usage", Answer::json(R"({"five_hour":{"utilization":5}})"));
        // Installed once for the whole class, but it reads the two members at each request, so a
        // test changes the answer by setting them. The home login is told by its token; any other
        // token counts as the new login.
        m_service.setHandler("/api/oauth/profile", [this](const FakeUsageService::Request &request) {
            if (request.header("Authorization") == "Bearer home-token")
                return profileOf("me@example.com");
            Answer answer = profileOf(m_newLoginEmail);
            // Only the new login's answer is delayed, so the home login's check during launch is
            // not slowed down.
            answer.delay = m_newLoginDelay;
            return answer;
        });
    }

    void init()
    {
        resetHome();
        m_newLoginEmail = "me@example.com";
        m_newLoginDelay = 0ms;
        // The service outlives the single test. Without this, requests for "new-token" from an
        // earlier test would add to the counts of the next one, as the tests share that token.
        m_service.clearRequests();
        // The default profile: billed to me@, labelled as desk@ by the desktop app.
        m_home = Account{QUuid::createUuid(), "Claude (default)", "C", std::nullopt, std::nullopt};
        // Login, label and account list are in place before the store is built, so that its launch
        // already finds the mismatch.
        writeLogin(std::nullopt, "home-token");
        writeLabel(std::nullopt, "desk@example.com");
        storeAccountList({m_home});
        m_store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*m_store));
        QVERIFY(AccountBubble::showsLabelMismatch(m_store->runtime(m_home.id)));
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
        m_dock->setAccounts(m_store->accounts());
        openWizard();
    }

    void cleanup()
    {
        // The view was given raw pointers to the dock and the store, so it goes first.
        m_view.reset();
        m_dock.reset();
        m_store.reset();
    }

    void fixingTheMixup()
    {
        QCOMPARE(m_target, testHome().home() + "/.claude-personal");
        QCOMPARE(m_view->shownTarget(), "~/.claude-personal");
        QCOMPARE(m_view->real(), "me@example.com");
        QCOMPARE(m_view->label(), "desk@example.com");
        // "Checking…" gives way to this once the first check has found no login in the folder,
        // hence the wait.
        QTRY_COMPARE(m_view->statusText(), "Waiting for you to sign in…");
        QCOMPARE(m_view->stepStates(), (QStringList{"active", "pending", "pending"}));

        signInToTarget();
        // Nothing here calls checkAgain(); the watch has to find the login by polling.
        QTRY_VERIFY(m_view->solved());
        QCOMPARE(m_view->statusText(), "Signed in as me@example.com · Pro");
        QCOMPARE(m_view->statusColor(), statusGreen());
        QCOMPARE(m_view->stepStates(), (QStringList{"done", "active", "pending"}));
        QCOMPARE(m_view->closeTitle(), "Cancel");

        m_view->moveAccount();
        QVERIFY(m_view->moved());
        QCOMPARE(m_view->stepStates(), (QStringList{"done", "done", "active"}));
        QCOMPARE(m_view->closeTitle(), "Done");
        // Read back through a new Settings object and not from the store, which shows that the
        // move was saved and not just held in memory.
        const auto stored = StoredJson::decodeAccounts(Settings().dataValue("accounts.v1").value_or(QByteArray()));
        QVERIFY(stored);
        QCOMPARE(stored->size(), 1);
        QCOMPARE(stored->first().id, m_home.id);
        // The move renames the account as well as giving it the folder, while the id stays the
        // same, so the runtime can still be looked up under m_home.id below.
        QCOMPARE(stored->first().name, "Personal");
        QCOMPARE(stored->first().configDir, std::optional(m_target));
        // The forced refresh reads the new folder, whose label and login agree.
        QTRY_VERIFY(m_store->runtime(m_home.id).labelEmail == std::optional<QString>("me@example.com"));
        // Label and profile are each waited for, so the mismatch check that follows compares two
        // addresses that are both there.
        QTRY_VERIFY(m_store->runtime(m_home.id).profile.has_value());
        QVERIFY(!AccountBubble::showsLabelMismatch(m_store->runtime(m_home.id)));

        m_view->closeWizard();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }

    void signedInAsTheWrongAccount()
    {
        m_newLoginEmail = "you@example.com";
        signInToTarget();
        // The red colour marks the end of the check; the lines below can then read the state
        // without waiting.
        QTRY_COMPARE(m_view->statusColor(), statusRed());
        QVERIFY(!m_view->solved());
        QCOMPARE(m_view->statusText(), "Signed in as you@example.com, not me@example.com. Sign in again and pick "
                                       "me@example.com in the browser.");
        QCOMPARE(m_view->stepStates(), (QStringList{"active", "pending", "pending"}));
        QCOMPARE(m_view->signInTitle(), "Sign In Again…");
        // The move is not offered, and pressing it anyway changes nothing.
        m_view->moveAccount();
        QVERIFY(!m_view->moved());
        QVERIFY(!m_store->accounts().first().configDir);

        // The watch goes on: the right login, written over the wrong one, is
        // noticed without "Check Again". The wrong one was asked about once.
        m_newLoginEmail = "me@example.com";
        writeLogin(m_target, "right-token");
        QTRY_VERIFY(m_view->solved());
        QCOMPARE(m_view->statusText(), "Signed in as me@example.com \u00B7 Pro");
        // With a poll every 10 ms, asking again about an unchanged login would soon push these
        // counts above 1.
        QCOMPARE(profileRequestsWith("new-token"), 1);
        QCOMPARE(profileRequestsWith("right-token"), 1);
    }

    void aLoginFileBeingWrittenIsNotCheckedYet()
    {
        QTRY_COMPARE(m_view->statusText(), "Waiting for you to sign in…");
        // Empty, as between the truncation and the write of a new login.
        writeFile(credentialsFilePath(m_target), QByteArray());
        // Three changed signals after the empty file was written give the watch time to look at
        // it, so the unchanged status means it was passed over and not merely unread.
        QSignalSpy polled(m_view.get(), &MixupFixView::changed);
        QTRY_VERIFY(polled.count() >= 3);
        QCOMPARE(m_view->statusText(), "Waiting for you to sign in…");
        signInToTarget();
        QTRY_VERIFY(m_view->solved());
        QCOMPARE(profileRequestsWith("new-token"), 1);
    }

    void checkAgainRestartsTheWatch()
    {
        QTRY_COMPARE(m_view->statusText(), "Waiting for you to sign in…");
        QCOMPARE(firstStatusAfter([this] { m_view->checkAgain(); }), "Checking…");
        // One restart gives run 1. openSignIn() restarts the watch too and raises the same number.
        QCOMPARE(m_view->fix().probeRun, 1);
        QTRY_COMPARE(m_view->statusText(), "Waiting for you to sign in…");
        // A failed check stays while the login stays as it is; a new login is checked by itself.
        writeLogin(m_target, "new-token", Clock::now().addSeconds(-3600));
        // The login just written expired 3600 seconds ago, which ends the check with a failure
        // before any account can be compared.
        m_view->checkAgain();
        QTRY_COMPARE(m_view->statusText(), "This login has expired. Open Claude Code for it once.");
        QCOMPARE(m_view->statusSymbol(), "exclamationmark.triangle.fill");
        // An expired login keeps the first title; "Sign In Again…" is the title for a login of the
        // wrong account.
        QCOMPARE(m_view->signInTitle(), "Open Sign-In…");
        // The token is again "new-token", as in the expired login, so the watch has to go by more
        // than the token to see that something changed.
        signInToTarget();
        QTRY_VERIFY(m_view->solved());
    }

    // Each sign-in button's step says when no terminal could open.
    void noTerminalIsToldByTheButton()
    {
        // With no folder to search, no terminal can be found, whatever the machine has installed.
        const ToolSearchPath nothing({});
        const QString noTerminal = QStringLiteral("No terminal found: install one, or set TERMINAL.");
        QSignalSpy notes(m_view.get(), &MixupFixView::launchNotesChanged);
        m_view->openSignIn();
        QTRY_COMPARE(m_view->signInNote(), noTerminal);
        // Each button has its own note: a failure of the first must leave the second one's empty.
        QCOMPARE(m_view->defaultSignInNote(), QString());
        m_view->signInDefaultProfile();
        QTRY_COMPARE(m_view->defaultSignInNote(), noTerminal);
        // At least one signal for each of the two notes; further ones do no harm.
        QVERIFY(notes.size() >= 2);
    }

    void signInButtonsOpenClaudeCode()
    {
        QTemporaryDir bin;
        const QString record = bin.filePath("record");
        writeRecordingTool(bin.filePath("x-terminal-emulator"), record);
        // Only this folder is searched, so a terminal installed on the machine is not opened by
        // the test.
        const ToolSearchPath onlyBin({bin.path()});

        QTRY_COMPARE(m_view->statusText(), "Waiting for you to sign in…");
        QCOMPARE(firstStatusAfter([this] { m_view->openSignIn(); }), "Checking…");
        QCOMPARE(m_view->fix().probeRun, 1);
        std::optional<QStringList> arguments;
        // The tool runs as a process of its own, so the record is read again until it exists. Its
        // last argument is the path of the script the terminal should run.
        QTRY_VERIFY((arguments = recordedArguments(record)).has_value());
        const QByteArray script = readFile(arguments->last());
        QVERIFY(script.contains("export CLAUDE_CONFIG_DIR='" + m_target.toUtf8() + "'"));
        // The banner is shell-quoted, so its apostrophes are written '\''.
        QVERIFY(script.contains("Sign in as me@example.com (type /login if it doesn'\\''t ask). Quotaring notices "
                                "automatically once you'\\''re done."));
        // No login was written in this test, so the folder is there because of the sign-in button.
        QVERIFY(QFileInfo(m_target).isDir());

        // Otherwise the next wait would be met at once by the first launch's record.
        QFile::remove(record);
        m_view->signInDefaultProfile();
        QTRY_VERIFY((arguments = recordedArguments(record)).has_value());
        const QByteArray defaultScript = readFile(arguments->last());
        // A value inherited from the environment would send Claude Code to another folder than the
        // default profile.
        QVERIFY(defaultScript.contains("unset CLAUDE_CONFIG_DIR"));
        QVERIFY(defaultScript.contains("Type /login and sign in as desk@example.com. This default profile belongs "
                                       "to the Claude desktop app."));
        // Still 1, because signing in to the default profile does not restart the watch on the
        // proposed folder.
        QCOMPARE(m_view->fix().probeRun, 1);
        // The temporary accounts are never stored.
        QCOMPARE(m_store->accounts().size(), 1);
    }

    void aCheckUnderWayWhenLeavingStillStoresItsResult()
    {
        m_newLoginDelay = 300ms;
        signInToTarget();
        const auto checking = [this] {
            const QList<FakeUsageService::Request> requests = m_service.requests();
            return std::any_of(requests.cbegin(), requests.cend(), [](const FakeUsageService::Request &request) {
                return request.header("Authorization") == "Bearer new-token";
            });
        };
        // Leaving must fall between the request and its answer 300 ms later. Waiting for the
        // service to record the token makes sure the check has really begun.
        QTRY_VERIFY(checking());
        m_view->closeWizard();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
        QTRY_VERIFY(m_view->solved());
        // Once left, the watch is not started again.
        m_view->checkAgain();
        QVERIFY(m_view->solved());
    }
};

QUOTARING_GUI_TEST_MAIN(TestMixupFixView)
#include "tst_mixupfixview.moc"
