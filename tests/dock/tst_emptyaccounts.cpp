#include "emptyaccountsmodel.h"
#include "emptyaccountsview.h"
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

    void everyStartIsANewAccount()
    {
        QVERIFY(EmptyAccountsView::personalAccount().id != EmptyAccountsView::personalAccount().id);
    }
};

QUOTARING_TEST_MAIN(TestEmptyAccounts)
#include "tst_emptyaccounts.moc"
