#include "accounteditorrules.h"
#include "credentials.h"
#include "viewstorefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(std::optional<QString>)

using namespace AccountEditorRules;

namespace {

AccountEditorState typed(const QString &name, bool useDefault, const QString &folder)
{
    AccountEditorState state;
    state.name = name;
    state.useDefaultProfile = useDefault;
    state.folder = folder;
    return state;
}

}

// The editor's rules over its state: the suggested folder and badge, the
// badge's length, which folders are refused and what is saved.
class TestAccountEditorRules : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    Account m_home;
    Account m_work;

    static QString home() { return QDir::homePath(); }

private slots:
    void init()
    {
        StoreFixture::resetHome();
        m_home = Account{QUuid::createUuid(), "Home", "H", std::nullopt, std::nullopt};
        m_work = Account{QUuid::createUuid(), "Work", "W", home() + "/.claude-work", std::nullopt};
        m_store = StoreFixture::make({m_home, m_work});
        QVERIFY(m_store);
    }

    void cleanup() { m_store.reset(); }

    void slugSplitsAtEveryNonAlphanumeric_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::newRow("two words") << "Work Stuff" << "work-stuff";
        QTest::newRow("letters outside ASCII stay") << "\u00C4rzte & Co" << "\u00E4rzte-co";
        QTest::newRow("combining mark stays") << "A\u0308rzte" << "a\u0308rzte";
        QTest::newRow("runs of separators and ends") << "  --Hello__World!! " << "hello-world";
        QTest::newRow("digits") << "Team 2" << "team-2";
        QTest::newRow("other scripts") << "\u65E5\u672C \u8A9E" << "\u65E5\u672C-\u8A9E";
        QTest::newRow("emoji is no letter") << "\U0001F469\u200D\U0001F4BB dev" << "dev";
        QTest::newRow("only punctuation") << "&& !" << "";
        QTest::newRow("empty") << "" << "";
    }

    void slugSplitsAtEveryNonAlphanumeric()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QCOMPARE(AccountEditorRules::slug(name), slug);
    }

    void nameEditsSuggestFolderAndBadge_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("badge");
        QTest::newRow("new") << true << false << "Work Stuff" << "~/.claude-work-stuff" << "W";
        QTest::newRow("new, accented") << true << false << "\u00C4rzte & Co" << "~/.claude-\u00E4rzte-co" << "\u00C4";
        QTest::newRow("new, lower-case first letter") << true << false << "team" << "~/.claude-team" << "T";
        QTest::newRow("new, punctuation only") << true << false << "&!" << "~/.claude-old" << "&";
        QTest::newRow("new, emoji first") << true << false << "\U0001F469\u200D\U0001F4BB dev" << "~/.claude-dev"
                                          << "\U0001F469\u200D\U0001F4BB";
        QTest::newRow("new, emptied") << true << false << "" << "~/.claude-old" << "";
        QTest::newRow("new, default profile") << true << true << "Work" << "~/.claude-old" << "W";
        QTest::newRow("existing") << false << false << "Renamed" << "~/.claude-old" << "O";
    }

    void nameEditsSuggestFolderAndBadge()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, useDefault);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, badge);
        AccountEditorState state = typed("Old", useDefault, "~/.claude-old");
        state.badge = "O";
        nameChanged(state, name, isNew);
        QCOMPARE(state.name, name);
        QCOMPARE(state.folder, folder);
        QCOMPARE(state.badge, badge);
    }

    void badgeKeepsThreeCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("four letters") << "ABCD" << "ABC";
        QTest::newRow("three") << "ABC" << "ABC";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("accents written as marks") << "e\u0301e\u0301e\u0301e\u0301" << "e\u0301e\u0301e\u0301";
        QTest::newRow("emoji") << "\U0001F469\u200D\U0001F4BB\U0001F680\U0001F30D\U0001F4A1"
                               << "\U0001F469\u200D\U0001F4BB\U0001F680\U0001F30D";
    }

    void badgeKeepsThreeCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        AccountEditorState state;
        badgeChanged(state, typed);
        QCOMPARE(state.badge, kept);
    }

    void trimsSpacesAndTabsButNotLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("spaces and tab") << "  Work\t" << "Work";
        QTest::newRow("no-break and em space") << "\u00A0Work\u2003" << "Work";
        QTest::newRow("inner space stays") << " Work Stuff " << "Work Stuff";
        QTest::newRow("line breaks stay") << "\nWork\n" << "\nWork\n";
        QTest::newRow("only spaces") << " \t\u3000 " << "";
    }

    void trimsSpacesAndTabsButNotLineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimmedWhiteSpace(text), trimmed);
    }

    void startingState_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("folder");
        QTest::newRow("default profile") << std::optional<QString>() << true << "~/.claude-";
        QTest::newRow("in the home folder") << std::optional(home() + "/.claude-work") << false << "~/.claude-work";
        QTest::newRow("elsewhere") << std::optional<QString>("/srv/claude") << false << "/srv/claude";
    }

    void startingState()
    {
        QFETCH(std::optional<QString>, configDir);
        QFETCH(bool, useDefault);
        QFETCH(QString, folder);
        const AccountEditorState state =
            AccountEditorState::starting(Account{QUuid::createUuid(), "Work", "W", configDir, "Profile 1"});
        QCOMPARE(state.name, "Work");
        QCOMPARE(state.badge, "W");
        QCOMPARE(state.useDefaultProfile, useDefault);
        QCOMPARE(state.folder, folder);
        QCOMPARE(state.chromeProfile, "Profile 1");
        QVERIFY(!state.signedIn);
        QVERIFY(!state.confirmRemove);
    }

    // Home uses the default profile, Work ~/.claude-work.
    void whichFoldersCanBeSaved_data()
    {
        QTest::addColumn<bool>("editingWork");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("defaultFolder");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("own folder") << false << "Team" << false << "~/.claude-team" << "" << false << true;
        QTest::newRow("typed loosely") << false << "Team" << false << "  ~/.claude-team/ \n" << "" << false << true;
        QTest::newRow("name of spaces") << false << " \t " << false << "~/.claude-team" << "" << false << false;
        QTest::newRow("folder of another") << false << "Team" << false << "~/.claude-work" << "Work" << false << false;
        QTest::newRow("keeping its own folder") << true << "Work" << false << "~/.claude-work" << "" << false << true;
        QTest::newRow("default profile taken") << false << "Team" << true << "~/.claude-team" << "Home" << false
                                               << false;
        QTest::newRow("default folder typed") << false << "Team" << false << "~/.claude/" << "" << true << false;
        QTest::newRow("home folder") << false << "Team" << false << "~" << "" << false << false;
        QTest::newRow("one character below home") << false << "Team" << false << "~/x" << "" << false << true;
        QTest::newRow("relative") << false << "Team" << false << "claude-team" << "" << false << false;
        QTest::newRow("short absolute") << false << "Team" << false << "/tmp/a" << "" << false << false;
        // Other spellings of a used folder or the default one, and links to them.
        const QString up = "/../" + QFileInfo(home()).fileName();
        QTest::newRow("default folder, dot piece") << false << "Team" << false << "~/./.claude" << "" << true << false;
        QTest::newRow("default folder, doubled slash") << false << "Team" << false << "~//.claude" << "" << true
                                                       << false;
        QTest::newRow("default folder, trailing dot") << false << "Team" << false << "~/.claude/." << "" << true
                                                      << false;
        QTest::newRow("default folder, dot dot") << false << "Team" << false << home() + up + "/.claude" << ""
                                                 << true << false;
        QTest::newRow("default folder, link") << false << "Team" << false << "~/default-link" << "" << true << false;
        QTest::newRow("folder of another, doubled slash") << false << "Team" << false << "~//.claude-work" << "Work"
                                                          << false << false;
        QTest::newRow("folder of another, trailing dot") << false << "Team" << false << "~/.claude-work/." << "Work"
                                                         << false << false;
        QTest::newRow("folder of another, dot dot") << false << "Team" << false << "~/x/.." + up + "/.claude-work"
                                                    << "Work" << false << false;
        QTest::newRow("folder of another, link") << false << "Team" << false << "~/work-link/" << "Work" << false
                                                 << false;
        QTest::newRow("keeping its own folder, other spelling") << true << "Work" << false << "~/.claude-work//."
                                                                << "" << false << true;
    }

    void whichFoldersCanBeSaved()
    {
        QFETCH(bool, editingWork);
        QFETCH(QString, name);
        QFETCH(bool, useDefault);
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QFETCH(bool, defaultFolder);
        QFETCH(bool, canSave);
        QVERIFY(QDir().mkpath(home() + "/.claude"));
        QVERIFY(QDir().mkpath(home() + "/.claude-work"));
        QVERIFY(QFile::link(home() + "/.claude", home() + "/default-link"));
        QVERIFY(QFile::link(home() + "/.claude-work", home() + "/work-link"));
        const Account draft = editingWork ? m_work : Account{QUuid::createUuid(), "", "", {}, {}};
        const AccountEditorState state = typed(name, useDefault, folder);
        const std::optional<Account> found = folderUser(state, *m_store, draft);
        QCOMPARE(found ? found->name : QString(), user);
        QCOMPARE(isDefaultFolder(state), defaultFolder);
        QCOMPARE(AccountEditorRules::canSave(state, *m_store, draft), canSave);
    }

    void resolvedFolderIsNormalizedOrAbsent()
    {
        QCOMPARE(resolvedFolder(typed("A", false, " ~/.claude-a/\n")), std::optional(home() + "/.claude-a"));
        QCOMPARE(resolvedFolder(typed("A", false, "~//./.claude-a/x/..")), std::optional(home() + "/.claude-a"));
        QCOMPARE(resolvedFolder(typed("A", true, "~/.claude-a")), std::nullopt);
        QVERIFY(!isDefaultFolder(typed("A", true, "~/.claude")));
    }

    // A stored folder that typing could not give (a trailing space, a doubled
    // slash from an earlier version) stays as it is until the folder is edited.
    void keepsTheStoredFolderWhileItIsNotEdited_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("savedAfterEdit");
        QTest::newRow("trailing space") << home() + "/.claude-work " << "~/.claude-work" << home() + "/.claude-work";
        QTest::newRow("doubled slash") << home() + "//.claude-team" << "~/.claude-team2" << home() + "/.claude-team2";
    }

    void keepsTheStoredFolderWhileItIsNotEdited()
    {
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        QFETCH(QString, savedAfterEdit);
        const Account draft{QUuid::createUuid(), "Team", "T", stored, std::nullopt};
        AccountEditorState state = AccountEditorState::starting(draft);
        QCOMPARE(savedAccount(state, draft).configDir, std::optional(stored));
        QCOMPARE(resolvedFolder(state), std::optional(stored));
        QVERIFY(AccountEditorRules::canSave(state, *m_store, draft));

        const QString shown = state.folder;
        state.folder = edited;
        QCOMPARE(savedAccount(state, draft).configDir, std::optional(savedAfterEdit));
        state.folder = shown;
        QCOMPARE(savedAccount(state, draft).configDir, std::optional(stored));
    }

    void savesTrimmedValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("chromeProfile");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedBadge");
        QTest::addColumn<std::optional<QString>>("savedProfile");
        QTest::newRow("as typed") << "Team" << "TM" << "Profile 1" << "Team" << "TM" << std::optional<QString>("Profile 1");
        QTest::newRow("spaces around") << "  Team\t" << " TM " << "" << "Team" << "TM" << std::optional<QString>();
        QTest::newRow("empty badge") << " \u00E4rzte " << " " << "" << "\u00E4rzte" << "\u00C4"
                                     << std::optional<QString>();
    }

    void savesTrimmedValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, badge);
        QFETCH(QString, chromeProfile);
        QFETCH(QString, savedName);
        QFETCH(QString, savedBadge);
        QFETCH(std::optional<QString>, savedProfile);
        AccountEditorState state = typed(name, false, "~//.claude-team/./");
        state.badge = badge;
        state.chromeProfile = chromeProfile;
        const Account saved = savedAccount(state, m_work);
        QCOMPARE(saved.id, m_work.id);
        QCOMPARE(saved.name, savedName);
        QCOMPARE(saved.badge, savedBadge);
        QCOMPARE(saved.configDir, std::optional(home() + "/.claude-team"));
        QCOMPARE(saved.chromeProfile, savedProfile);

        state.useDefaultProfile = true;
        QCOMPARE(savedAccount(state, m_work).configDir, std::nullopt);
    }
};

QUOTARING_TEST_MAIN(TestAccountEditorRules)
#include "tst_accounteditorrules.moc"
