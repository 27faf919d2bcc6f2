/*
 * Checks the settings screen's model and the two static texts of its view. Tests of the model
 * first call open(), which builds a store and a dock on the settings screen, and then model(),
 * which passes raw pointers to both, so the order matters. Changes are made through the model or
 * the store and checked where they arrive: in the rows, on the dock's screen, in the stored
 * settings or in the autostart entry. The support address and the footnote are checked without a
 * store.
 */
#include "colours.h"
#include "docknavigation.h"
#include "hotkeysetting.h"
#include "settingsaccountrow.h"
#include "settingsmodel.h"
#include "settingsview.h"
#include "text.h"
#include "viewstorefixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

// The settings screen's rules over a real store and the test home's files.
class TestSettingsModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;

    // Desktops that follow the XDG autostart rules start the .desktop files found here at login.
    // The path lies in the test home's config folder, and both helpers work it out anew at each
    // call.
    QString autostart() const { return testHome().configHome() + "/autostart"; }
    QString loginEntry() const { return autostart() + "/quotaring.desktop"; }

    void open(const QList<Account> &accounts)
    {
        m_store = StoreFixture::make(accounts);
        QVERIFY(m_store);
        m_dock = std::make_unique<DockNavigation>(Screen(Screen::Kind::settings), std::nullopt);
        // Takes the accounts from the store and not from the argument, so the dock knows exactly
        // what the store holds.
        m_dock->setAccounts(m_store->accounts());
    }

    static SettingsAccountRow *rowAt(const SettingsModel &settings, int place)
    {
        // The cast is unchecked and relies on the settings' account list holding rows of this type
        // only. A place past the end gives null.
        return static_cast<SettingsAccountRow *>(settings.accounts()->rows().value(place));
    }

    std::unique_ptr<SettingsModel> model()
    {
        // Each call makes a fresh model over the same store and dock, as when the screen is opened
        // again.
        auto settings = std::make_unique<SettingsModel>();
        settings->setStore(m_store.get());
        settings->setDock(m_dock.get());
        return settings;
    }

private slots:
    void init()
    {
        StoreFixture::resetHome();
        // A test can leave a plain file or a folder at this path. The first call removes a file
        // and the second a folder with its contents; the one that does not fit has no effect.
        QFile::remove(autostart());
        QDir(autostart()).removeRecursively();
    }

    void cleanup()
    {
        m_dock.reset();
        m_store.reset();
    }

    void accountRows_data()
    {
        QTest::addColumn<QString>("folder"); // "-": no folder; a leading "~" stands for the test home
        QTest::addColumn<QString>("caption");
        QTest::newRow("own folder in the home") << "~/.claude-work"
                                                << "~/.claude-work";
        QTest::newRow("default profile") << "-"
                                         << "~/.claude (default)";
        QTest::newRow("outside the home") << "/srv/claude/team"
                                          << "/srv/claude/team";
        // By whole folders: home + "2" is another folder and is shown whole.
        QTest::newRow("beside the home") << "~2/.claude"
                                         << "<home>2/.claude";
    }

    void accountRows()
    {
        QFETCH(QString, folder);
        QFETCH(QString, caption);
        const QString home = testHome().home();
        std::optional<QString> configDir;
        // Only the tilde is cut off, so with a home of /h "~/.claude-work" becomes
        // "/h/.claude-work" and "~2/.claude" becomes "/h2/.claude", a folder beside the home. "-"
        // leaves the folder unset, which means the default profile.
        if (folder != "-")
            configDir = folder.startsWith('~') ? home + folder.mid(1) : folder;
        const Account account{QUuid::createUuid(), "Work", "W", configDir, std::nullopt};
        open({account});
        const auto settings = model();
        QCOMPARE(settings->accounts()->count(), 1);
        const SettingsAccountRow *row = rowAt(*settings, 0);
        QCOMPARE(row->id(), uuidText(account.id));
        QCOMPARE(row->name(), "Work");
        QCOMPARE(row->badge(), "W");
        QCOMPARE(row->color(), accountColor(account.id));
        // The home's path is known only at run time, so the data rows write it as a placeholder.
        QCOMPARE(row->caption(), QString(caption).replace("<home>", home));
    }

    void rowsFollowTheStore()
    {
        open({});
        auto settings = model();
        // Follows the model through the changes below and fails the test if its signals and its
        // contents disagree.
        QAbstractItemModelTester tester(settings->accounts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(settings->accounts()->count(), 0);
        QSignalSpy inserted(settings->accounts(), &QAbstractItemModel::rowsInserted);
        const Account first = StoreFixture::account("Work", "W");
        const Account second = StoreFixture::account("Personal", "P");
        m_store->addAccount(first);
        m_store->addAccount(second);
        // One insertion for each added account, not a rebuild of the whole list.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(settings->accounts()->count(), 2);
        QCOMPARE(rowAt(*settings, 0)->name(), "Work");
        QCOMPARE(rowAt(*settings, 1)->name(), "Personal");

        // A usage answer changes no row; a rename changes its own row once; a
        // removal removes only its row.
        QSignalSpy firstChanged(rowAt(*settings, 0), &SettingsAccountRow::changed);
        // These spies watch the row objects themselves, so they also depend on the rows staying
        // the same objects while the store changes.
        QSignalSpy secondChanged(rowAt(*settings, 1), &SettingsAccountRow::changed);
        QSignalSpy removed(settings->accounts(), &QAbstractItemModel::rowsRemoved);
        m_store->storeRuntime(StoreFixture::usage(42, 18), first.id);
        QCOMPARE(firstChanged.size(), 0);
        Account renamed = second;
        renamed.name = "Home";
        m_store->updateAccount(renamed);
        QCOMPARE(firstChanged.size(), 0);
        // Exactly one signal, and on the renamed row only. The first row has had none, from the
        // usage answer or from the rename.
        QCOMPARE(secondChanged.size(), 1);
        QCOMPARE(rowAt(*settings, 1)->name(), "Home");
        m_store->removeAccount(first.id);
        QCOMPARE(removed.size(), 1);
        // The renamed account moves up from place 1 to place 0.
        QCOMPARE(rowAt(*settings, 0)->name(), "Home");
        // Still the two insertions from the start: neither the rename nor the removal put rows in
        // again.
        QCOMPARE(inserted.size(), 2);
    }

    void navigation()
    {
        const Account work = StoreFixture::account("Work", "W");
        open({work});
        auto settings = model();

        settings->editAccount(uuidText(work.id));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);
        QCOMPARE(m_dock->screen().account(), work);
        QVERIFY(!m_dock->screen().isNew());

        settings->startAddAccount();
        const Screen added = m_dock->screen();
        QCOMPARE(added.kind(), Screen::Kind::edit);
        QVERIFY(added.isNew());
        // The new account has its id before it is stored, which sets it apart from the existing
        // ones while it is being edited.
        QVERIFY(!added.account().id.isNull());
        QVERIFY(added.account().id != work.id);
        QCOMPARE(added.account().name, QString());
        QCOMPARE(added.account().badge, QString());
        // A new account starts with a folder of its own and not with the default profile, which an
        // unset folder would mean.
        QCOMPARE(added.account().configDir, std::optional(testHome().home() + "/.claude-new"));
        QCOMPARE(added.account().chromeProfile, std::nullopt);
        // Each start is a new account.
        settings->startAddAccount();
        QVERIFY(m_dock->screen().account().id != added.account().id);

        settings->goBack();
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);

        // An account removed meanwhile opens nothing.
        m_dock->setScreen(Screen(Screen::Kind::settings));
        // A random id that no account has does the same as one whose account is gone: the lookup
        // fails and the screen stays.
        settings->editAccount(uuidText(QUuid::createUuid()));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
    }

    void menuStyle()
    {
        open({});
        auto settings = model();
        // These are the keys that get stored, in the order the choices are offered. The titles are
        // for display only and can change without touching saved settings.
        QCOMPARE(settings->menuStyles(), (QStringList{"ringsAndPercent", "rings", "compact", "text"}));
        QStringList titles;
        for (const QString &style : settings->menuStyles())
            titles.append(settings->menuStyleTitle(style));
        QCOMPARE(titles, (QStringList{"Rings + %", "Rings", "Compact", "Text"}));
        // Nothing has been chosen in the fresh test home, so this is the default.
        QCOMPARE(settings->menuStyle(), "ringsAndPercent");

        QSignalSpy shown(settings.get(), &SettingsModel::menuStyleChanged);
        settings->chooseMenuStyle("compact");
        QCOMPARE(m_store->menuStyle(), MenuStyle::compact);
        QCOMPARE(settings->menuStyle(), "compact");
        QCOMPARE(shown.size(), 1);
        // Read through a new Settings object, so the choice has reached the settings and is not
        // just held by the store.
        QCOMPARE(Settings().stringValue("menuStyle"), std::optional<QString>("compact"));
        // The same choice again is stored again.
        settings->chooseMenuStyle("compact");
        QCOMPARE(shown.size(), 2);

        // A later store starts with the choice.
        m_store.reset();
        // The first store is gone by now, so the choice can only have come from the stored
        // settings.
        m_store = StoreFixture::make({});
        QCOMPARE(m_store->menuStyle(), MenuStyle::compact);
    }

    void hotkeySetting()
    {
        open({});
        auto settings = model();
        // On by default, as nothing is stored yet.
        QVERIFY(settings->hotkeyEnabled());
        QSignalSpy changed(settings.get(), &SettingsModel::hotkeyEnabledChanged);
        settings->setHotkeyEnabled(false);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!settings->hotkeyEnabled());
        // This is the free function and not the model's method of the same name; both have to give
        // the same answer.
        QVERIFY(!hotkeyEnabled());
        QCOMPARE(Settings().boolValue("hotkeyEnabled"), std::optional(false));
        settings->setHotkeyEnabled(true);
        QVERIFY(hotkeyEnabled());
        QCOMPARE(Settings().boolValue("hotkeyEnabled"), std::optional(true));
    }

    void launchAtLogin()
    {
        open({});
        auto settings = model();
        QVERIFY(!settings->launchAtLogin());
        settings->applyLaunchAtLogin(true);
        // The switch is backed by the entry file itself: it is written when turned on and deleted
        // when turned off.
        QVERIFY(QFileInfo::exists(loginEntry()));
        QVERIFY(settings->launchAtLogin());
        QVERIFY(!settings->showsLoginNote());
        // A new screen starts with the entry's state.
        QVERIFY(model()->launchAtLogin());

        settings->applyLaunchAtLogin(false);
        QVERIFY(!QFileInfo::exists(loginEntry()));
        QVERIFY(!settings->launchAtLogin());
        QVERIFY(!settings->showsLoginNote());
    }

    void failedLoginChangeShowsWhyAndTheRealState()
    {
        open({});
        auto settings = model();
        // A file where the autostart folder belongs: no entry can be written.
        writeFile(autostart(), "not a folder");
        settings->applyLaunchAtLogin(true);
        // The switch goes back to what is really there, not to what was asked for.
        QVERIFY(!settings->launchAtLogin());
        QVERIFY(settings->showsLoginNote());
        QVERIFY(settings->loginNote().startsWith("Couldn't change login item: "));
        // Something has to follow the fixed beginning, so the user is told a reason.
        QVERIFY(settings->loginNote().size() > QString("Couldn't change login item: ").size());

        // Reading the state again leaves the note.
        QFile::remove(autostart());
        // Puts the entry there without the model, naming the running program in Exec. The plain
        // file had to go first, since the entry needs a folder at that path.
        writeFile(loginEntry(), "[Desktop Entry]\nName=Quotaring\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + "\n");
        settings->refreshLaunchAtLogin();
        QVERIFY(settings->launchAtLogin());
        // The note belongs to the last attempted change, so finding the entry present does not
        // clear it.
        QVERIFY(settings->showsLoginNote());

        // The next change that works clears it.
        settings->applyLaunchAtLogin(false);
        QVERIFY(!settings->showsLoginNote());
        QCOMPARE(settings->loginNote(), QString());
        QVERIFY(!settings->launchAtLogin());
    }

    void supportURL_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https page") << "https://www.buymeacoffee.com/quotaring" << true;
        QTest::newRow("https host only") << "https://example.com" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("http") << "http://www.buymeacoffee.com/quotaring" << false;
        QTest::newRow("no host") << "https:///quotaring" << false;
        QTest::newRow("no scheme") << "www.buymeacoffee.com/quotaring" << false;
        QTest::newRow("mail") << "mailto:someone@example.com" << false;
        // Neither a space in the host nor "%zz", which is no hexadecimal escape, belongs in a
        // valid address.
        QTest::newRow("does not parse") << "https://exa mple.com/%zz" << false;
    }

    void supportURL()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        const std::optional<QUrl> url = SettingsView::supportURL(address);
        QCOMPARE(url.has_value(), shown);
        // The comparison above has already ended the test if the two differ, so the address is
        // read only when there is one. It must come out as it went in.
        if (shown)
            QCOMPARE(url->toString(), address);
    }

    void builtInDonationPageHidesTheCard()
    {
        open({});
        QVERIFY(!model()->showsSupportCard());
    }

    void footnoteNamesTheServiceHost()
    {
        // The whole text is compared with the host written out, so a change of the wording or of
        // the host has to be made here too.
        QCOMPARE(SettingsView::footnote(),
                 "Read-only: each refresh reads Claude Code's own login file for that profile and sends it only "
                 "to api.anthropic.com. Quotaring never stores, refreshes or overwrites tokens.");
    }
};

QUOTARING_GUI_TEST_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
