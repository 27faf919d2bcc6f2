#include "emptyaccountsmodel.h"
#include "emptyaccountsview.h"
#include "paths.h"
#include "settings.h"
#include "testhome.h"

#include <QDir>

class TestEmptyAccounts : public QObject {
    Q_OBJECT

private slots:
    void newAccounts_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("folder");
        QTest::newRow("personal") << EmptyAccountsView::personalAccount() << "Personal"
                                  << "P" << QDir::homePath() + "/.claude-personal";
        QTest::newRow("work") << EmptyAccountsView::workAccount() << "Work"
                              << "W" << QDir::homePath() + "/.claude-work";
    }

    void newAccounts()
    {
        QFETCH(Account, account);
        QFETCH(QString, name);
        QFETCH(QString, badge);
        QFETCH(QString, folder);
        QCOMPARE(account.name, name);
        QCOMPARE(account.badge, badge);
        QCOMPARE(account.configDir, std::optional(folder));
        QCOMPARE(account.chromeProfile, std::optional<QString>());
        QVERIFY(!account.id.isNull());
    }

    void startsOpenTheEditorOnANewAccount_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("name");
        QTest::newRow("Add Personal") << false << "Personal";
        QTest::newRow("Add Work") << true << "Work";
    }

    void startsOpenTheEditorOnANewAccount()
    {
        QFETCH(bool, work);
        QFETCH(QString, name);
        DockNavigation dock(Screen(), std::nullopt);
        EmptyAccountsModel welcome;
        welcome.setDock(&dock);
        work ? welcome.addWorkAccount() : welcome.addPersonalAccount();
        QCOMPARE(dock.screen().kind(), Screen::Kind::edit);
        QVERIFY(dock.screen().isNew());
        QCOMPARE(dock.screen().account().name, name);
    }

    void tellsWhereAnUnreadableListIsKept()
    {
        testHome().reset();
        {
            Settings settings;
            settings.setData("accounts.v1", R"([{"id":"not a uuid","name":"Mine","badge":"M"}])");
            settings.setBool("seeded.v1", true);
        }
        AccountStore store;
        EmptyAccountsModel welcome;
        QCOMPARE(welcome.unreadableListNote(), QString());
        welcome.setStore(&store);
        QVERIFY(store.unreadableListCopy());
        QCOMPARE(welcome.unreadableListNote(),
                 "Your saved account list couldn't be read; a copy is kept in " + homeAbbreviated(*store.unreadableListCopy())
                     + ".");
    }

    void everyStartIsANewAccount()
    {
        QVERIFY(EmptyAccountsView::personalAccount().id != EmptyAccountsView::personalAccount().id);
    }
};

QUOTARING_TEST_MAIN(TestEmptyAccounts)
#include "tst_emptyaccounts.moc"
