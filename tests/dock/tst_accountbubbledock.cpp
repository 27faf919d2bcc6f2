#include "dockfixture.h"
#include "docknavigation.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickView>

// The dock's main page hosts the card of the chosen account, the projects
// header or the welcome page, and the welcome page's starts open the editor.
class TestAccountBubbleDock : public QObject {
    Q_OBJECT

    std::unique_ptr<DockFixture> m_fixture;

    DockPanelController *open(const QList<Account> &accounts)
    {
        m_fixture = std::make_unique<DockFixture>();
        if (!m_fixture->make(accounts, 0))
            return nullptr;
        m_fixture->dock->show(nullptr);
        return m_fixture->dock.get();
    }

    // The pages of a kind the bubble holds, the one fading out included.
    QList<QQuickItem *> pages(const QString &name) const
    {
        return m_fixture->dock->panel()->rootObject()->findChildren<QQuickItem *>(name);
    }

    // The id of the one card shown once any old page has faded out; empty otherwise.
    QString shownCard() const
    {
        const QList<QQuickItem *> cards = pages("accountBubble");
        return cards.size() == 1 ? cards.first()->property("accountId").toString() : QString();
    }

private slots:
    void init() { StoreFixture::resetHome(); }

    void cleanup() { m_fixture.reset(); }

    void cardOfTheChosenAccount()
    {
        const QList<Account> accounts = {StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")};
        DockPanelController *dock = open(accounts);
        QVERIFY(dock);
        QTRY_COMPARE(shownCard(), uuidText(accounts[0].id));

        dock->view()->select(DockTarget::account(accounts[1].id));
        QTRY_COMPARE(shownCard(), uuidText(accounts[1].id));

        dock->view()->select(DockTarget::Kind::projects);
        QTRY_COMPARE(pages("accountBubble").size(), 0);
        QCOMPARE(pages("projectsBubble").size(), 1);
    }

    // The greeting's strip under the card follows the shared DayStart.
    void cardShowsTheDayStrip()
    {
        const QList<Account> accounts = {StoreFixture::account("Work", "W")};
        QVERIFY(open(accounts));
        QTRY_COMPARE(shownCard(), uuidText(accounts[0].id));
        QQuickItem *strip = pages("accountBubble").first()->findChild<QQuickItem *>("dayStrip");
        QVERIFY(strip);
        QVERIFY(strip->isVisible() && strip->height() > 0);
        m_fixture->dayStart->setShowLocation(false);
        QVERIFY(!strip->isVisible());
        m_fixture->dayStart->setEnabled(true);
        QVERIFY(strip->isVisible());
    }

    void welcomeWithoutAccounts()
    {
        DockPanelController *dock = open({});
        QVERIFY(dock);
        QTRY_COMPARE(pages("emptyAccountsView").size(), 1);
        QQuickItem *addWork = pages("emptyAccountsView").first()->findChild<QQuickItem *>("addWork");
        QVERIFY(addWork);
        QMetaObject::invokeMethod(addWork, "clicked");
        QCOMPARE(dock->view()->screen().kind(), Screen::Kind::edit);
        QVERIFY(dock->view()->screen().isNew());
        QCOMPARE(dock->view()->screen().account().name, "Work");
        QVERIFY(m_fixture->store->accounts().isEmpty());
        QTRY_COMPARE(pages("emptyAccountsView").size(), 0);
    }
};

QUOTARING_GUI_TEST_MAIN(TestAccountBubbleDock)
#include "tst_accountbubbledock.moc"
