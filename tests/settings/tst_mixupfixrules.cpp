/*
 * Checks the rules of MixupFix and freeProfileFolder() without a window or a real sign-in. Each
 * test fills in the fields of a new MixupFix by hand and compares what its methods work out from
 * them. The real address and the probe's result settle whether step 1 is solved, and together with
 * moved they give the states of the three steps; the same two fields choose the status line and
 * its button. The folder tests also need real folders and a link in the home folder, as paths are
 * compared by what they lead to.
 */
#include "colours.h"
#include "mixupfixrules.h"
#include "testhome.h"

#include <QDir>
#include <QTest>

using ProbeResult = AccountStore::ProbeResult;
using StepState = MixupFix::StepState;

// addColumn() and QFETCH carry their values as meta types, and these lines declare the two
// optionals as such.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<ProbeResult>)

namespace {

// Each call makes a new id, so two accounts of the same name stay distinct. Without a configDir
// the account uses the default profile.
Account account(const QString &name, std::optional<QString> configDir = {})
{
    return Account{QUuid::createUuid(), name, name.left(1), std::move(configDir), std::nullopt};
}

// A data column takes only values of its exact type, so a bare std::nullopt would not do in a row;
// this constant and the next give the empty value the right type.
const std::optional<QString> none;
// No result yet, which is not the same as notSignedIn(): the status line says "Checking…" for the
// one and "Waiting for you to sign in…" for the other.
const std::optional<ProbeResult> checking;

}

// The wizard's rules as plain values: folder choice, when step 1 is solved,
// the three steps' states and the texts built from the two addresses.
class TestMixupFixRules : public QObject
{
    Q_OBJECT

private slots:
    void freeFolder_data()
    {
        QTest::addColumn<QStringList>("othersFolders"); // "-" for an account without a folder
        QTest::addColumn<QString>("ownFolder");         // empty: the default profile
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // The plain name is tried first. If it is taken, numbers are added from 2 on: -2, then -3.
        QTest::newRow("nothing in use") << QStringList{"-"} << "" << home + "/.claude-personal";
        QTest::newRow("first taken") << QStringList{home + "/.claude-personal"} << "" << home + "/.claude-personal-2";
        // The order of the accounts plays no part: -2 is listed before the plain name here, and
        // the answer is still -3.
        QTest::newRow("both taken") << QStringList{home + "/.claude-personal-2", home + "/.claude-personal"} << ""
                                    << home + "/.claude-personal-3";
        // The account being fixed already has this folder, so for that account it counts as free
        // and gets no number.
        QTest::newRow("own folder does not block") << QStringList{"-"} << home + "/.claude-personal"
                                                   << home + "/.claude-personal";
        // Another spelling of a used folder, or a link to it, is that folder.
        QTest::newRow("other spelling") << QStringList{home + "//.claude-personal/."} << ""
                                        << home + "/.claude-personal-2";
        QTest::newRow("link") << QStringList{home + "/personal-link"} << "" << home + "/.claude-personal-2";
    }

    void freeFolder()
    {
        QFETCH(QStringList, othersFolders);
        QFETCH(QString, ownFolder);
        QFETCH(QString, expected);
        // The folder and the link have to exist for the "link" row, as only the file system can
        // tell that both are one place. The setup can be repeated: for an existing folder mkpath()
        // still returns true, and link() merely fails if its name is there already.
        QVERIFY(QDir().mkpath(QDir::homePath() + "/.claude-personal"));
        QFile::link(QDir::homePath() + "/.claude-personal", QDir::homePath() + "/personal-link");
        const Account fixed = account("Claude (default)", ownFolder.isEmpty() ? none : std::optional(ownFolder));
        // The account being fixed is in the list as well, so the function has to tell it from the
        // others.
        QList<Account> accounts{fixed};
        for (const QString &folder : othersFolders)
            accounts.append(account("Other", folder == "-" ? none : std::optional(folder)));
        QCOMPARE(freeProfileFolder(fixed, accounts), expected);
    }

    // Only the accounts' folders count as taken. The folder exists on disk here, and yet the
    // proposal is the plain name and not -2.
    void aFolderOnDiskThatNoAccountUsesIsProposed()
    {
        const QString folder = QDir::homePath() + "/.claude-personal";
        QVERIFY(QDir().mkpath(folder));
        const Account fixed = account("Claude (default)");
        QCOMPARE(freeProfileFolder(fixed, {fixed}), folder);
    }

    // Step 1 is done once the sign-in is solved, and step 2 once the account is moved. The first
    // step that isn't done is active and those after it are pending, so solved but not moved gives
    // done, active, pending.
    void steps_data()
    {
        QTest::addColumn<std::optional<QString>>("realEmail");
        QTest::addColumn<std::optional<ProbeResult>>("probe");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<QList<StepState>>("states");
        const std::optional<QString> real = "me@example.com";
        const auto active = StepState::active, done = StepState::done, pending = StepState::pending;
        QTest::newRow("checking") << real << checking << false << false << QList{active, pending, pending};
        QTest::newRow("waiting") << real << std::optional(ProbeResult::notSignedIn()) << false << false
                                 << QList{active, pending, pending};
        QTest::newRow("failed") << real << std::optional(ProbeResult::failed("x")) << false << false
                                << QList{active, pending, pending};
        QTest::newRow("right account") << real << std::optional(ProbeResult::signedIn(real, "Max")) << false << true
                                       << QList{done, active, pending};
        QTest::newRow("letter case differs") << real << std::optional(ProbeResult::signedIn("Me@Example.COM", {}))
                                             << false << true << QList{done, active, pending};
        QTest::newRow("wrong account") << real << std::optional(ProbeResult::signedIn("you@example.com", {}))
                                       << false << false << QList{active, pending, pending};
        // An address is expected but none came back, so the sign-in can't be confirmed and step 1
        // stays open.
        QTest::newRow("no e-mail from the service") << real << std::optional(ProbeResult::signedIn({}, {})) << false
                                                    << false << QList{active, pending, pending};
        // The other way round there is nothing to compare with, so being signed in at all is
        // enough.
        QTest::newRow("real e-mail unknown") << none << std::optional(ProbeResult::signedIn({}, {})) << false << true
                                             << QList{done, active, pending};
        // An unknown address does not lift the need for a sign-in.
        QTest::newRow("real unknown, not signed in") << none << std::optional(ProbeResult::notSignedIn()) << false
                                                     << false << QList{active, pending, pending};
        // Once moved, the third step becomes active. It is optional, and no row here expects it as
        // done.
        QTest::newRow("moved") << real << std::optional(ProbeResult::signedIn(real, {})) << true << true
                               << QList{done, done, active};
    }

    void steps()
    {
        QFETCH(std::optional<QString>, realEmail);
        QFETCH(std::optional<ProbeResult>, probe);
        QFETCH(bool, moved);
        QFETCH(bool, solved);
        QFETCH(QList<StepState>, states);
        MixupFix fix;
        fix.realEmail = realEmail;
        fix.probe = probe;
        fix.moved = moved;
        QCOMPARE(fix.isSolved(), solved);
        // Steps are counted from 1, as in the texts.
        QCOMPARE((QList{fix.stepState(1), fix.stepState(2), fix.stepState(3)}), states);
    }

    void statusLine_data()
    {
        QTest::addColumn<std::optional<QString>>("realEmail");
        QTest::addColumn<std::optional<ProbeResult>>("probe");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        const std::optional<QString> real = "me@example.com";
        // The invalid colour only fills the column: without a symbol statusLine() does not compare
        // it.
        QTest::newRow("checking") << real << checking << "" << QColor() << "Checking…" << "Open Sign-In…";
        QTest::newRow("waiting") << real << std::optional(ProbeResult::notSignedIn()) << "" << QColor()
                                 << "Waiting for you to sign in…" << "Open Sign-In…";
        // The probe's own message is shown unchanged. There is no sign-in yet, so the button still
        // offers the first one.
        QTest::newRow("failed") << real << std::optional(ProbeResult::failed("The saved login couldn't be read."))
                                << "exclamationmark.triangle.fill" << statusOrange()
                                << "The saved login couldn't be read." << "Open Sign-In…";
        // The plan follows the address after a middle dot.
        QTest::newRow("solved with plan") << real << std::optional(ProbeResult::signedIn(real, "Max 5x"))
                                          << "checkmark.circle.fill" << statusGreen()
                                          << "Signed in as me@example.com · Max 5x" << "Sign In Again…";
        // A question mark stands for the missing address, and without a plan the dot is left out
        // too.
        QTest::newRow("solved without e-mail or plan") << none << std::optional(ProbeResult::signedIn({}, {}))
                                                       << "checkmark.circle.fill" << statusGreen() << "Signed in as ?"
                                                       << "Sign In Again…";
        // The line names both addresses and leaves out the plan "Pro". The button says "Again" as
        // soon as there is a sign-in, even one with the wrong account.
        QTest::newRow("wrong account") << real << std::optional(ProbeResult::signedIn("you@example.com", "Pro"))
                                       << "xmark.circle.fill" << statusRed()
                                       << "Signed in as you@example.com, not me@example.com. Sign in again and pick "
                                          "me@example.com in the browser."
                                       << "Sign In Again…";
    }

    void statusLine()
    {
        QFETCH(std::optional<QString>, realEmail);
        QFETCH(std::optional<ProbeResult>, probe);
        QFETCH(QString, symbol);
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QFETCH(QString, button);
        MixupFix fix;
        fix.realEmail = realEmail;
        fix.probe = probe;
        const MixupFix::StatusLine line = fix.signInStatus();
        QCOMPARE(line.symbol, symbol);
        // A colour matters only together with a symbol.
        if (!symbol.isEmpty())
            QCOMPARE(line.color, color);
        QCOMPARE(line.text, text);
        QCOMPARE(fix.signInTitle(), button);
    }

    // Each list has its texts in the order in which texts() builds them, and they are matched by
    // position alone. A new text has to go to the same place in both rows and in that list.
    void texts_data()
    {
        QTest::addColumn<std::optional<QString>>("realEmail");
        QTest::addColumn<std::optional<QString>>("labelEmail");
        QTest::addColumn<QStringList>("texts");
        // The real address goes with the account's own profile, and the label's address with the
        // default profile and the desktop app.
        QTest::newRow("both known")
            << std::optional<QString>("me@example.com") << std::optional<QString>("desk@example.com")
            << QStringList{
                   "The Claude desktop app writes desk@example.com back into this profile whenever it runs, so "
                   "changing the label won't stick. Giving Work 100% its own profile fixes it for good.",
                   "Sign in to me@example.com on its own profile",
                   "Move “Work 100%” to that profile",
                   "Optional: give the default profile back to desk@example.com",
                   "A terminal opens with Claude Code. Follow its sign-in (or type /login), choose your Claude "
                   "subscription, and check the browser shows me@example.com before you approve.",
                   "Projects with no account chosen still use ~/.claude. Sign it in as desk@example.com too, so its "
                   "login matches the desktop app and /status is right there. Those projects then use "
                   "desk@example.com's limits.",
                   "Sign In Default as desk@example.com…",
                   "Sign in as me@example.com (type /login if it doesn't ask). Quotaring notices automatically once "
                   "you're done.",
                   "Type /login and sign in as desk@example.com. This default profile belongs to the Claude desktop "
                   "app."};
        // Without addresses the sentences stay whole: "your account" stands for the real one and
        // "another account" for the label's, also in the possessive "another account's limits".
        QTest::newRow("both unknown")
            << none << none
            << QStringList{
                   "The Claude desktop app writes another account back into this profile whenever it runs, so "
                   "changing the label won't stick. Giving Work 100% its own profile fixes it for good.",
                   "Sign in to your account on its own profile",
                   "Move “Work 100%” to that profile",
                   "Optional: give the default profile back to another account",
                   "A terminal opens with Claude Code. Follow its sign-in (or type /login), choose your Claude "
                   "subscription, and check the browser shows your account before you approve.",
                   "Projects with no account chosen still use ~/.claude. Sign it in as another account too, so its "
                   "login matches the desktop app and /status is right there. Those projects then use another "
                   "account's limits.",
                   "Sign In Default as another account…",
                   "Sign in as your account (type /login if it doesn't ask). Quotaring notices automatically once "
                   "you're done.",
                   "Type /login and sign in as another account. This default profile belongs to the Claude desktop "
                   "app."};
    }

    void texts()
    {
        QFETCH(std::optional<QString>, realEmail);
        QFETCH(std::optional<QString>, labelEmail);
        QFETCH(QStringList, texts);
        MixupFix fix;
        // QString::arg() marks its places with a percent sign, so a name that has one shows
        // whether names come through the texts unchanged.
        fix.account = account("Work 100%");
        fix.realEmail = realEmail;
        fix.labelEmail = labelEmail;
        const QStringList built{fix.introExplanation(), fix.stepTitle(1), fix.stepTitle(2), fix.stepTitle(3),
                                fix.signInHint(), fix.defaultProfileExplanation(), fix.signInDefaultTitle(),
                                fix.signInBanner(), fix.defaultProfileBanner()};
        // The steps' titles are asked for by number, so swapped titles would show up here as well.
        QCOMPARE(built, texts);
    }

    void shownFolder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");
        const QString home = QDir::homePath();
        QTest::newRow("under the home folder") << home + "/.claude-personal" << "~/.claude-personal";
        // The home folder itself becomes a bare tilde, without a slash.
        QTest::newRow("the home folder") << home << "~";
        // A path outside the home folder is shown in full.
        QTest::newRow("elsewhere") << "/srv/claude" << "/srv/claude";
    }

    void shownFolder()
    {
        QFETCH(QString, target);
        QFETCH(QString, shown);
        MixupFix fix;
        fix.target = target;
        // The shortened path is tested through the sentence that contains it.
        QCOMPARE(fix.movedText(), "Done. The card now reads " + shown + ", so the warning is gone.");
    }

    void move_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("movedName");
        // This one name is replaced, because the account no longer uses the default profile after
        // the move.
        QTest::newRow("discovered default") << "Claude (default)" << "Personal";
        // The name has to match exactly, unlike the addresses, where case does not count: "claude
        // (Default)" is kept as the user's own.
        QTest::newRow("other letter case") << "claude (Default)" << "claude (Default)";
        QTest::newRow("own name") << "Work" << "Work";
    }

    void move()
    {
        QFETCH(QString, name);
        QFETCH(QString, movedName);
        MixupFix fix;
        // It has a badge and a Chrome profile but no folder, so the checks below can tell what is
        // kept from what the move sets.
        fix.account = Account{QUuid::createUuid(), name, "W", std::nullopt, "Profile 2"};
        fix.target = QDir::homePath() + "/.claude-personal";
        const Account moved = fix.movedAccount();
        QCOMPARE(moved.name, movedName);
        // The id stays the same, so whatever refers to the account by its id still finds it after
        // the move.
        QCOMPARE(moved.id, fix.account.id);
        QCOMPARE(moved.badge, fix.account.badge);
        QCOMPARE(moved.chromeProfile, fix.account.chromeProfile);
        // The folder goes from none to the target; the name is the one other field that can
        // change.
        QCOMPARE(moved.configDir, std::optional(fix.target));
        // Asked for after movedAccount(), which returns a new value and leaves fix.account as it
        // was. The first row therefore still reads "Move Claude (default)", although the moved
        // account is called "Personal".
        QCOMPARE(fix.moveTitle(), "Move " + name);
    }

    void temporaryAccounts()
    {
        MixupFix fix;
        fix.account = Account{QUuid::createUuid(), "Work", "W", std::nullopt, "Profile 2"};
        fix.target = QDir::homePath() + "/.claude-personal";
        const Account signIn = fix.signInAccount();
        // The account for the sign-in is a stand-by with its own id, so it can't be confused with
        // the real one although name and badge are the same.
        QVERIFY(signIn.id != fix.account.id);
        QCOMPARE(signIn.name, "Work");
        QCOMPARE(signIn.badge, "W");
        QCOMPARE(signIn.configDir, std::optional(fix.target));
        // The Chrome profile "Profile 2" is not carried over, unlike in movedAccount().
        QCOMPARE(signIn.chromeProfile, none);
        // A static method: this account is the same for every fix and depends on none of its
        // fields.
        const Account defaultProfile = MixupFix::defaultProfileAccount();
        QVERIFY(defaultProfile.id != fix.account.id);
        QCOMPARE(defaultProfile.name, "Default profile");
        QCOMPARE(defaultProfile.badge, "");
        // Having no folder is what makes it the default profile.
        QCOMPARE(defaultProfile.configDir, none);
    }
};

// Nothing here opens a window, and QColor is a plain value, so the main function without a GUI is
// enough.
QUOTARING_TEST_MAIN(TestMixupFixRules)
#include "tst_mixupfixrules.moc"
