/*
 * Checks what a project row shows and offers, and the page's choice of main area, list height and
 * banner, by calling functions on plain values without a store, a window or files. A row's values
 * form a chain: selection() turns the folder's config folder into a text key, currentAccount()
 * finds the account for that key, and pickerLabel() makes the short label from both. The key is an
 * account's id, an empty text for the default profile, or "other" for a folder that no account
 * uses. Picker items carry the same keys as tags, and assignment() turns a chosen tag back into an
 * account.
 */
#include "projectrow.h"
#include "projectsview.h"
#include "projectsviewmodel.h"

#include <QtTest>

using ProjectRow::MenuAction;
using ProjectRow::MenuItem;
using ProjectRow::PickerItem;

namespace {

// The fourth value is the account's config folder; an account without one uses the default
// profile. The ids are fixed, so a failing comparison reads the same on every run.
const Account work{QUuid("A1B2C3D4-0000-4000-8000-000000000001"), "Work", "W", "/home/al/.claude-work", {}};
const Account home{QUuid("A1B2C3D4-0000-4000-8000-000000000002"), "Home", "H", {}, {}};
// The last letter is the single code point U+00E9. One row below spells the same folder name with
// two code points.
const Account side{QUuid("A1B2C3D4-0000-4000-8000-000000000003"), "Side", "S", "/home/al/.claude-caf\u00E9", {}};
// A second account on Work's folder and a second one on the default profile.
const Account workAgain{QUuid("A1B2C3D4-0000-4000-8000-000000000004"), "Work 2", "W2", "/home/al/.claude-work", {}};
const Account homeAgain{QUuid("A1B2C3D4-0000-4000-8000-000000000005"), "Home 2", "H2", {}, {}};

QString idOf(const Account &account) { return uuidText(account.id); }

// A configDir without a value means that the project's settings choose no folder, which selects
// the default profile. The two false values stand for "unreadable" and "tracked in git", which no
// test here varies.
ProjectInfo folder(std::optional<QString> configDir, bool pinned = true)
{
    return {"/home/al/code/app", std::move(configDir), false, false, pinned};
}

}

// Test data columns need types known to Qt's meta-object system. The macro has to stand outside
// any namespace and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Account>)
Q_DECLARE_METATYPE(ProjectRow::PickerItem)
Q_DECLARE_METATYPE(ProjectRow::MenuItem)

// A row's derived values and its picker and menu, over plain values.
class TestProjectRow : public QObject
{
    Q_OBJECT

private slots:
    void selectionAndCurrentAccount_data()
    {
        QTest::addColumn<QList<Account>>("accounts");
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<std::optional<Account>>("current");
        QTest::addColumn<QString>("label");

        const QList<Account> all{work, home, side};
        QTest::newRow("folder of an account") << all << std::optional<QString>("/home/al/.claude-work") << idOf(work)
                                              << std::optional(work) << "W";
        // When accounts share a folder, the order of the list decides: workAgain stands before
        // work, so its id and its label "W2" are expected.
        QTest::newRow("the first account on that folder")
            << QList<Account>{workAgain, work} << std::optional<QString>("/home/al/.claude-work") << idOf(workAgain)
            << std::optional(workAgain) << "W2";
        // Here the name ends in a plain "e" followed by the combining accent U+0301. It differs
        // from side's folder code point by code point but is canonically equal to it, so a plain
        // comparison would give "other".
        QTest::newRow("canonically equal folder")
            << all << std::optional<QString>("/home/al/.claude-cafe\u0301") << idOf(side) << std::optional(side) << "S";
        // A folder is set but matches no account, which must not be confused with the default
        // profile: the key is "other", not empty.
        QTest::newRow("folder no account uses") << all << std::optional<QString>("/home/al/.claude-old") << "other"
                                                << std::optional<Account>() << "Other";
        // No folder is set, so the first account without a folder is taken: work is passed over
        // and homeAgain comes before home.
        QTest::newRow("default profile with its account")
            << QList<Account>{work, homeAgain, home} << std::optional<QString>() << idOf(homeAgain)
            << std::optional(homeAgain) << "H2";
        QTest::newRow("default profile without an account")
            << QList<Account>{work, side} << std::optional<QString>() << "" << std::optional<Account>() << "Default";
        QTest::newRow("no accounts") << QList<Account>{} << std::optional<QString>("/x") << "other"
                                     << std::optional<Account>() << "Other";
    }

    void selectionAndCurrentAccount()
    {
        QFETCH(QList<Account>, accounts);
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, selection);
        QFETCH(std::optional<Account>, current);
        QFETCH(QString, label);
        QCOMPARE(ProjectRow::selection(accounts, folder(configDir)), selection);
        // The expected key is passed on here, not the one computed above, so each function is
        // checked on its own input.
        QCOMPARE(ProjectRow::currentAccount(accounts, selection), current);
        QCOMPARE(ProjectRow::pickerLabel(current, selection), label);
    }

    void defaultAccountIsTheFirstWithoutFolder()
    {
        QCOMPARE(ProjectRow::defaultAccount({work, homeAgain, home}), std::optional(homeAgain));
        QCOMPARE(ProjectRow::defaultAccount({work, side}), std::nullopt);
    }

    void pickerItems_data()
    {
        QTest::addColumn<QList<Account>>("accounts");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<PickerItem>>("items");

        // Home already stands for the default profile, so a separate default item would offer the
        // same choice twice.
        QTest::newRow("an account on the default profile: no default item")
            << QList<Account>{work, home} << idOf(home)
            << QList<PickerItem>{{"W \u00B7 Work", idOf(work), false}, {"H \u00B7 Home", idOf(home), true}};
        QTest::newRow("no such account: default item first, checked")
            << QList<Account>{work, side} << ""
            << QList<PickerItem>{{"Default profile", "", true},
                                 {"W \u00B7 Work", idOf(work), false},
                                 {"S \u00B7 Side", idOf(side), false}};
        // No item has the tag "other", so nothing is checked and the user sees that the present
        // folder is not among the choices.
        QTest::newRow("other: nothing checked")
            << QList<Account>{work} << "other"
            << QList<PickerItem>{{"Default profile", "", false}, {"W \u00B7 Work", idOf(work), false}};
        QTest::newRow("no accounts") << QList<Account>{} << "" << QList<PickerItem>{{"Default profile", "", true}};
    }

    void pickerItems()
    {
        QFETCH(QList<Account>, accounts);
        QFETCH(QString, selection);
        QFETCH(QList<PickerItem>, items);
        QCOMPARE(ProjectRow::pickerItems(accounts, selection), items);
    }

    void choosingAnItem_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("tag");
        // assignment() returns an optional within an optional. This column is the outer one,
        // whether anything is to be assigned at all; the next column is the inner one, the
        // account, which is empty for the default profile.
        QTest::addColumn<bool>("assigns");
        QTest::addColumn<std::optional<Account>>("account");

        QTest::newRow("the checked item") << idOf(work) << idOf(work) << false << std::optional<Account>();
        // "other" names no target, so picking it assigns nothing although it differs from the
        // present selection.
        QTest::newRow("other") << idOf(work) << "other" << false << std::optional<Account>();
        QTest::newRow("another account") << idOf(work) << idOf(side) << true << std::optional(side);
        // The outer optional has a value and the inner one has none: assign the default profile.
        // Mixing this up with "nothing to do" would make it impossible to go back to the default.
        QTest::newRow("the default profile") << idOf(work) << "" << true << std::optional<Account>();
        QTest::newRow("any item of an other folder") << "other" << idOf(work) << true << std::optional(work);
        QTest::newRow("checked default profile") << "" << "" << false << std::optional<Account>();
    }

    void choosingAnItem()
    {
        QFETCH(QString, selection);
        QFETCH(QString, tag);
        QFETCH(bool, assigns);
        QFETCH(std::optional<Account>, account);
        const auto assignment = ProjectRow::assignment({work, side}, selection, tag);
        QCOMPARE(assignment.has_value(), assigns);
        // An assignment that isn't there must not be dereferenced; for those rows the check above
        // is the whole test.
        if (assignment)
            QCOMPARE(*assignment, account);
    }

    void menuItems_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<std::optional<Account>>("current");
        QTest::addColumn<std::optional<QString>>("editor");
        QTest::addColumn<QList<MenuItem>>("items");

        // The item with an empty title and no action is the separator. It comes with "Remove from
        // List" only for a pinned folder, as a recent one has nothing to remove.
        QTest::newRow("pinned, with an account and an editor")
            << true << std::optional(work) << std::optional<QString>("VS Code")
            << QList<MenuItem>{{"Open in VS Code", MenuAction::openInEditor},
                               {"Open Claude Code in Terminal (Work)", MenuAction::openClaudeCode},
                               {"Show in File Manager", MenuAction::showInFinder},
                               {"", std::nullopt},
                               {"Remove from List", MenuAction::removeFromList}};
        // Without an editor the first item changes its title but keeps the action openInEditor, so
        // whoever handles that action has to cope with there being no editor. The item for Claude
        // Code is left out when there is no current account.
        QTest::newRow("recent, no account, no editor")
            << false << std::optional<Account>() << std::optional<QString>()
            << QList<MenuItem>{{"Open in File Manager", MenuAction::openInEditor},
                               {"Show in File Manager", MenuAction::showInFinder}};
    }

    void menuItems()
    {
        QFETCH(bool, pinned);
        QFETCH(std::optional<Account>, current);
        QFETCH(std::optional<QString>, editor);
        QFETCH(QList<MenuItem>, items);
        QCOMPARE(ProjectRow::menuItems(folder(std::nullopt, pinned), current, editor), items);
    }

    void shownPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside the home folder") << "/home/al/code/app" << "/home/al" << "~/code/app";
        QTest::newRow("the home folder") << "/home/al" << "/home/al" << "~";
        // "/home/alice/x" begins with the text "/home/al", but the next character is no slash, so
        // it is not inside that home folder.
        QTest::newRow("a name that only begins like it") << "/home/alice/x" << "/home/al" << "/home/alice/x";
        QTest::newRow("elsewhere") << "/srv/app" << "/home/al" << "/srv/app";
        // Every absolute path lies under "/", so shortening would only hide the root; the path is
        // shown in full.
        QTest::newRow("home is the root") << "/srv/app" << "/" << "/srv/app";
    }

    void shownPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, shown);
        QCOMPARE(ProjectRow::shownPath(path, home), shown);
    }

    void mainArea_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("recents");
        QTest::addColumn<int>("area");
        using Area = ProjectsViewModel::MainArea;
        // Missing accounts outweigh stored folders: with two pinned and one recent the hint is
        // still shown instead of the sections.
        QTest::newRow("no accounts, folders stored") << 0 << 2 << 1 << int(Area::NoAccountsHint);
        QTest::newRow("no folders") << 1 << 0 << 0 << int(Area::EmptyState);
        QTest::newRow("only recents") << 1 << 0 << 1 << int(Area::Sections);
        QTest::newRow("only pinned") << 2 << 1 << 0 << int(Area::Sections);
    }

    void mainArea()
    {
        QFETCH(int, accounts);
        QFETCH(int, pinned);
        QFETCH(int, recents);
        QFETCH(int, area);
        QCOMPARE(int(ProjectsViewModel::areaFor(accounts, pinned, recents)), area);
    }

    void listHeight_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        // Up to the cap the heights follow 50 + 46 × rows: 96 for one row, 188 for three and 372
        // for seven. Eight rows would come to 418, which the cap cuts to 400.
        QTest::newRow("1") << 1 << 96.0;
        QTest::newRow("3") << 3 << 188.0;
        QTest::newRow("7") << 7 << 372.0;
        QTest::newRow("8, capped") << 8 << 400.0;
        QTest::newRow("40, capped") << 40 << 400.0;
    }

    void listHeight()
    {
        QFETCH(int, rows);
        QFETCH(double, height);
        QCOMPARE(ProjectsView::listHeight(rows), height);
    }

    void banner_data()
    {
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<std::optional<QString>>("change");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using Kind = ProjectsView::Banner::Kind;
        // There is one banner for both messages, so an error hides a change that is reported at
        // the same time.
        QTest::newRow("both: the error") << std::optional<QString>("app: failed") << std::optional<QString>("app → Work")
                                         << int(Kind::error) << "app: failed";
        QTest::newRow("change only") << std::optional<QString>() << std::optional<QString>("app → Work")
                                     << int(Kind::change) << "app → Work";
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>() << int(Kind::none) << "";
    }

    void banner()
    {
        QFETCH(std::optional<QString>, error);
        QFETCH(std::optional<QString>, change);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const ProjectsView::Banner shown = ProjectsView::banner(error, change);
        QCOMPARE(int(shown.kind), kind);
        QCOMPARE(shown.text, text);
    }
};

// No application object is created, so functions tested here must not need one, nor an event loop.
QTEST_APPLESS_MAIN(TestProjectRow)
#include "tst_projectrow.moc"
