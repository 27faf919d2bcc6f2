#include "accounteditor.h"
#include "paths.h"
#include "recordingtool.h"
#include "toolsearchpath.h"
#include "viewstorefixture.h"

#include <QDir>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// Login checks as a test steers them: each records its folder, then waits
// until the test lets the answer for that folder go.
using Folder = AccountEditor::FolderStatus;
using SignIn = AccountEditor::SignInStatus;

class SteeredChecks {
public:
    AccountEditor::CredentialCheck check()
    {
        return [this](const std::optional<QString> &folder) {
            const QString key = folder.value_or("<default>");
            QSemaphore *gate = nullptr;
            {
                QMutexLocker lock(&m_mutex);
                m_started.append(key);
                gate = m_gates.contains(key) ? m_gates.value(key).get() : nullptr;
            }
            if (gate)
                gate->acquire();
            const bool answer = m_answer(key);
            // The last touch of this object: once counted, the test may end.
            ++m_finished;
            return answer;
        };
    }
    // Checks of this folder wait until released.
    void hold(const QString &folder) { m_gates.insert(folder, std::make_shared<QSemaphore>()); }
    void release(const QString &folder) { m_gates.value(folder)->release(); }
    QStringList started()
    {
        QMutexLocker lock(&m_mutex);
        return m_started;
    }
    int finished() const { return m_finished; }
    std::function<bool(const QString &)> m_answer = [](const QString &) { return false; };

private:
    std::atomic<int> m_finished = 0;
    QMutex m_mutex;
    QStringList m_started;
    QHash<QString, std::shared_ptr<QSemaphore>> m_gates;
};

}

// The editor over a real store and the dock's navigation: where saving,
// cancelling and removing lead, what they store, and the live login check.
class TestAccountEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;
    std::unique_ptr<AccountEditor> m_editor;
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<ToolSearchPath> m_onlyBin;
    Account m_home;
    Account m_work;

    static QString home() { return QDir::homePath(); }

    AccountEditor &open(const Account &draft, bool isNew, std::chrono::milliseconds delay = std::chrono::milliseconds(1),
                        AccountEditor::CredentialCheck check = hasCredential)
    {
        m_dock->setScreen(Screen::edit(draft, isNew));
        m_editor = std::make_unique<AccountEditor>();
        m_editor->setStore(m_store.get());
        m_editor->setDock(m_dock.get());
        m_editor->setCheckDelay(delay);
        m_editor->setCredentialCheck(std::move(check));
        m_editor->open(draft, isNew);
        return *m_editor;
    }

    // A Claude Code login in the folder's credentials file.
    static void writeLogin(const QString &folder)
    {
        writeFile(credentialsFilePath(folder), R"({"claudeAiOauth":{"accessToken":"token"}})");
    }

    static Account newAccount() { return Account{QUuid::createUuid(), "", "", home() + "/.claude-new", {}}; }

    static QStringList launchScripts()
    {
        return QDir(appSupportDirectory()).entryList({"launch-*.command"}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        // A terminal that only records, so no window opens.
        m_bin = std::make_unique<QTemporaryDir>();
        writeRecordingTool(m_bin->filePath("x-terminal-emulator"), m_bin->filePath("record"));
        m_onlyBin = std::make_unique<ToolSearchPath>(QStringList{m_bin->path()});
    }

    void cleanupTestCase() { m_onlyBin.reset(); }

    void init()
    {
        StoreFixture::resetHome();
        m_home = Account{QUuid::createUuid(), "Home", "H", std::nullopt, std::nullopt};
        m_work = Account{QUuid::createUuid(), "Work", "W", home() + "/.claude-work", "Profile 1"};
        m_store = StoreFixture::make({m_home, m_work});
        QVERIFY(m_store);
        m_dock = std::make_unique<DockNavigation>(Screen(), std::nullopt);
    }

    void cleanup()
    {
        m_editor.reset();
        m_dock.reset();
        m_store.reset();
    }

    void showsTheDraft()
    {
        AccountEditor &editor = open(m_work, false);
        QCOMPARE(editor.title(), "Edit Account");
        QCOMPARE(editor.saveTitle(), "Save");
        QCOMPARE(editor.folder(), "~/.claude-work");
        QCOMPARE(editor.chromeProfile(), "Profile 1");
        QCOMPARE(editor.chromeProfileTitle(), "Profile 1");
        QCOMPARE(editor.chromeProfileOptions().size(), 1);
        QCOMPARE(editor.folderStatus(), Folder::Keychain);
        QCOMPARE(editor.loginFileText(), "Login file: ~/.claude-work/.credentials.json");
        QCOMPARE(editor.removeTitle(), "Remove Work from Quotaring?");
        QCOMPARE(editor.browserTitle(), "Claude.ai in browser");

        AccountEditor &added = open(newAccount(), true);
        QCOMPARE(added.title(), "Add Account");
        QCOMPARE(added.saveTitle(), "Add");
    }

    void chromeProfilesAreOffered()
    {
        writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/google-chrome/Local State",
                  R"({"profile":{"info_cache":{"Profile 1":{"name":"Work","user_name":"ann@acme.io"}}}})");
        AccountEditor &editor = open(m_work, false);
        const QVariantList options = editor.chromeProfileOptions();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0].toMap().value("title").toString(), "Default browser");
        QCOMPARE(options[0].toMap().value("value").toString(), "");
        QCOMPARE(options[1].toMap().value("value").toString(), "Profile 1");
        QCOMPARE(editor.chromeProfileTitle(), "Work \u2014 ann@acme.io");
        editor.setChromeProfile("");
        QCOMPARE(editor.chromeProfileTitle(), "Default browser");
    }

    void folderStatusLines_data()
    {
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<Folder>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("free") << false << "~/.claude-team" << Folder::Keychain << "";
        QTest::newRow("taken") << false << "~/.claude-work/" << Folder::UsedBy
                               << "Already used by \u201CWork\u201D. Each account needs its own folder.";
        QTest::newRow("default profile taken") << true << "~/.claude-team" << Folder::UsedBy
                                               << "Already used by \u201CHome\u201D. Each account needs its own folder.";
        QTest::newRow("default folder")
            << false << "~/.claude" << Folder::DefaultFolder
            << "That's Claude Code's default folder \u2014 switch on the toggle above instead.";
    }

    void folderStatusLines()
    {
        QFETCH(bool, useDefault);
        QFETCH(QString, folder);
        QFETCH(Folder, status);
        QFETCH(QString, text);
        AccountEditor &editor = open(newAccount(), true);
        editor.setName("Team");
        editor.setFolder(folder);
        editor.setUseDefaultProfile(useDefault);
        QCOMPARE(editor.folderStatus(), status);
        QCOMPARE(editor.folderStatusText(), text);
        QCOMPARE(editor.canSave(), status == Folder::Keychain);
    }

    void aRemovedAccountFreesItsFolder()
    {
        AccountEditor &editor = open(newAccount(), true);
        editor.setName("Work 2");
        editor.setFolder("~/.claude-work");
        QSignalSpy changed(&editor, &AccountEditor::changed);
        QVERIFY(!editor.canSave());
        m_store->removeAccount(m_work.id);
        QVERIFY(changed.size() > 0);
        QVERIFY(editor.canSave());
    }

    void typingTheNameSuggestsTheFolder()
    {
        AccountEditor &editor = open(newAccount(), true);
        editor.setName("Work Stuff");
        QCOMPARE(editor.folder(), "~/.claude-work-stuff");
        QCOMPARE(editor.badge(), "W");
        editor.setBadge("WXYZ");
        QCOMPARE(editor.badge(), "WXY");
    }

    // Saving a new account opens Claude Code only after the check said "not signed in".
    void addingANewAccount_data()
    {
        QTest::addColumn<bool>("waitForCheck");
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("opensClaudeCode");
        QTest::newRow("not signed in") << true << false << true;
        QTest::newRow("signed in") << true << true << false;
        QTest::newRow("still checking") << false << false << false;
    }

    void addingANewAccount()
    {
        QFETCH(bool, waitForCheck);
        QFETCH(bool, login);
        QFETCH(bool, opensClaudeCode);
        if (login)
            writeLogin(home() + "/.claude-team");
        AccountEditor &editor = open(newAccount(), true, std::chrono::milliseconds(waitForCheck ? 1 : 60000));
        QSignalSpy checked(&editor, &AccountEditor::signInChecked);
        editor.setName(" Team ");
        editor.setBadge("");
        if (waitForCheck)
            QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(editor.signInStatus(), !waitForCheck ? SignIn::Checking : login ? SignIn::SignedIn : SignIn::NotSignedIn);
        editor.save();
        QCOMPARE(m_store->accounts().size(), 3);
        const Account saved = m_store->accounts().last();
        QCOMPARE(saved.id, editor.draft().id);
        QCOMPARE(saved.name, "Team");
        QCOMPARE(saved.badge, "T");
        QCOMPARE(saved.configDir, std::optional(home() + "/.claude-team"));
        QCOMPARE(saved.chromeProfile, std::nullopt);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
        // The terminal opens once `claude` has been looked for.
        if (opensClaudeCode)
            QTRY_COMPARE_WITH_TIMEOUT(launchScripts().size(), 1, 30000);
        else
            QVERIFY(launchScripts().isEmpty());
        // While its page fades out, a second Return adds nothing.
        editor.save();
        QCOMPARE(m_store->accounts().size(), 3);
        QVERIFY(StoredJson::decodeAccounts(Settings().dataValue("accounts.v1").value_or(QByteArray()))
                    .value_or(QList<Account>())
                    .contains(saved));
    }

    void savingAnEditedAccount()
    {
        AccountEditor &editor = open(m_work, false);
        QSignalSpy checked(&editor, &AccountEditor::signInChecked);
        editor.setName("Acme");
        QCOMPARE(editor.folder(), "~/.claude-work");
        QCOMPARE(editor.badge(), "W");
        QTRY_COMPARE(checked.size(), 1);
        editor.save();
        QCOMPARE(m_store->accounts().at(1).name, "Acme");
        QCOMPARE(m_store->accounts().at(1).chromeProfile, std::optional<QString>("Profile 1"));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
        QVERIFY(launchScripts().isEmpty());
    }

    void aRefusedFolderIsNotSaved()
    {
        AccountEditor &editor = open(newAccount(), true);
        editor.setName("Team");
        editor.setFolder("~/.claude");
        editor.save();
        QCOMPARE(m_store->accounts().size(), 2);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::newRow("new account") << true;
        QTest::newRow("existing account") << false;
    }

    void cancelStoresNothing()
    {
        QFETCH(bool, isNew);
        const Screen::Kind target = isNew ? Screen::Kind::main : Screen::Kind::settings;
        AccountEditor &editor = open(isNew ? newAccount() : m_work, isNew);
        editor.setName("Changed");
        editor.cancel();
        QCOMPARE(m_dock->screen().kind(), target);
        QCOMPARE(m_store->accounts(), (QList<Account>{m_home, m_work}));
    }

    void removingAsksFirst()
    {
        AccountEditor &editor = open(m_work, false);
        editor.setName("Edited");
        QCOMPARE(editor.removeTitle(), "Remove Work from Quotaring?");
        editor.askRemove();
        QVERIFY(editor.confirmRemove());
        editor.keep();
        QVERIFY(!editor.confirmRemove());
        QCOMPARE(m_store->accounts().size(), 2);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);

        editor.askRemove();
        editor.remove();
        QVERIFY(!editor.confirmRemove());
        QCOMPARE(m_store->accounts(), QList<Account>{m_home});
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
    }

    void checkFindsALoginFile()
    {
        writeLogin(home() + "/.claude-work");
        AccountEditor &editor = open(m_work, false);
        QCOMPARE(editor.signInStatus(), SignIn::Checking);
        QCOMPARE(editor.signInText(), "Checking\u2026");
        QTRY_COMPARE(editor.signInStatus(), SignIn::SignedIn);
        QCOMPARE(editor.signInText(), "Signed in \u2014 login found in the profile folder");
        editor.setFolder("~/.claude-elsewhere");
        QCOMPARE(editor.signInStatus(), SignIn::Checking);
        QTRY_COMPARE(editor.signInStatus(), SignIn::NotSignedIn);
        QCOMPARE(editor.signInText(), "Not signed in yet \u2014 you can sign in after saving");
    }

    // Typing restarts the pause; only the folder typed last is looked at.
    void typingRestartsTheCheck()
    {
        SteeredChecks checks;
        AccountEditor &editor = open(m_work, false, std::chrono::milliseconds(30), checks.check());
        QSignalSpy checked(&editor, &AccountEditor::signInChecked);
        editor.setFolder("~/.claude-w");
        editor.setFolder("~/.claude-wo");
        editor.setFolder("~/.claude-wor");
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(checks.started(), QStringList{home() + "/.claude-wor"});
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);

        // The same folder written differently is no new folder.
        editor.setFolder("~/.claude-wor/");
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);
        // A name edit moves no folder of an existing account.
        editor.setName("Acme");
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);

        editor.setUseDefaultProfile(true);
        QCOMPARE(editor.signInStatus(), SignIn::Checking);
        QTRY_COMPARE(checked.size(), 2);
        QCOMPARE(checks.started().last(), "<default>");
    }

    // A check already looking is not cancelled, but only the folder on screen
    // gets its answer, whichever check finishes last.
    void theFolderOnScreenWins()
    {
        SteeredChecks checks;
        const QString first = home() + "/.claude-first";
        const QString second = home() + "/.claude-second";
        checks.hold(first);
        checks.hold(second);
        checks.m_answer = [first](const QString &folder) { return folder == first; };
        Account draft = m_work;
        draft.configDir = first;
        AccountEditor &editor = open(draft, false, std::chrono::milliseconds(1), checks.check());
        QSignalSpy checked(&editor, &AccountEditor::signInChecked);
        QTRY_COMPARE(checks.started(), QStringList{first});

        editor.setFolder(second);
        QTRY_COMPARE(checks.started(), (QStringList{first, second}));
        checks.release(second);
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);
        checks.release(first);
        QTRY_COMPARE(checks.finished(), 2);
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);

        // A third folder's answer comes after the first one's, which stored nothing.
        const QString third = home() + "/.claude-third";
        editor.setFolder(third);
        QTRY_COMPARE(checks.finished(), 3);
        QTRY_COMPARE(checked.size(), 2);
        QCOMPARE(editor.signInStatus(), SignIn::NotSignedIn);
        QCOMPARE(checked.size(), 2);
    }

    void anEditorThatWentAwayStoresNothing()
    {
        SteeredChecks checks;
        const QString held = home() + "/.claude-work";
        checks.hold(held);
        open(m_work, false, std::chrono::milliseconds(1), checks.check());
        QTRY_COMPARE(checks.started().size(), 1);
        m_editor.reset();
        checks.release(held);
        // A second editor's check runs to its end while the first one's answer lands nowhere.
        SteeredChecks later;
        AccountEditor &editor = open(m_home, false, std::chrono::milliseconds(1), later.check());
        QSignalSpy checked(&editor, &AccountEditor::signInChecked);
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(later.started(), QStringList{"<default>"});
        QTRY_COMPARE(checks.finished(), 1);
    }
};

QUOTARING_TEST_MAIN(TestAccountEditor)
#include "tst_accounteditor.moc"
