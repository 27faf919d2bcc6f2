/*
 * Shows the wizard's QML in a page shaped like the dock's bubble and checks what each state
 * displays, which keys act and that no item reaches outside. Before each test the mismatch is put
 * straight into the store's runtime, without a login file for the default profile, and the dock is
 * set to the wizard's screen; only then is the page loaded, since its properties take both
 * objects. The tests move the wizard on by writing a login into the proposed folder and look up
 * its items by name. With the screenshot variable set, the same run also takes pictures.
 */
#include "accountstorehelpers.h"
#include "docknavigation.h"
#include "mixupfixview.h"
#include "quickpage.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// The plugin is linked in statically, and without this line the "import Quotaring" in the host
// page would not find its types.
Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

using Answer = FakeUsageService::Answer;
using namespace std::chrono_literals;

namespace {

// The wizard as the dock's bubble holds it: 384 wide less the arrow's room, on the bubble's dark grey.
const QByteArray host = R"(
import QtQuick
import Quotaring

Rectangle {
    property QtObject store
    property DockNavigation dock

    width: 375
    height: wizard.implicitHeight
    radius: 16
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.1)

    MixupFixWizard {
        id: wizard
        width: parent.width
        store: parent.store
        dock: parent.dock
    }
}
)";

}

// The wizard's layout in each of its states, and with the environment switch
// QUOTARING_SCREENSHOTS=<folder> its pictures.
class TestMixupFixWizard : public QObject, QuickPage
{
    Q_OBJECT

    FakeUsageService m_service;
    // The address the profile handler gives for whatever token asks, read at each request. init()
    // also records it as the account's real address, so changing it afterwards makes the new login
    // a wrong one.
    QString m_loginEmail;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockNavigation> m_dock;
    // Belongs to the loaded page, which creates it, and is valid only until closePage().
    MixupFixView *m_fix = nullptr;
    Account m_account;

    bool show()
    {
        if (!QuickPage::show(host, {{"store", QVariant::fromValue<QObject *>(m_store.get())},
                                    {"dock", QVariant::fromValue(m_dock.get())}}))
            return false;
        m_fix = root()->findChild<MixupFixView *>("mixupFix");
        if (!m_fix)
            return false;
        // The view is created by the QML, so the interval can only be set once the page exists.
        // checkAgain() then restarts the watch with the short interval.
        m_fix->setPollInterval(10ms);
        m_fix->checkAgain();
        return true;
    }

    void picture(const QString &name)
    {
        // Every child stays inside the bubble once the layouts settle on the next frame.
        QTRY_COMPARE(outsideRoot(), QStringList());
        // The layout check above runs every time; only the picture depends on the variable.
        if (qEnvironmentVariableIsEmpty("QUOTARING_SCREENSHOTS"))
            return;
        // A picture shows the steps' colours after their 0.2 s change.
        QTest::qWait(250);
        // Qualified because this class's own picture() hides the base's; a plain call would call
        // itself without end.
        QuickPage::picture(name);
    }

    void pressKey(Qt::Key key)
    {
        // Keys reach the page's shortcuts only while its window is active, and activation arrives
        // later through the event loop.
        window()->requestActivate();
        QTRY_VERIFY(window()->isActive());
        QTest::keyClick(window(), key);
    }

    void signInToTarget()
    {
        writeLogin(m_fix->fix().target, "new-token", std::nullopt, "max");
        // Starts a check at once instead of leaving it to the next poll.
        m_fix->checkAgain();
    }

public:
    TestMixupFixWizard()
        : QuickPage(Lookup::children)
    {
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startUsageService(m_service));
        m_service.setAnswer("/api/oauth/usage", Answer::json(R"({"five_hour":{"utilization":5}})"));
        m_service.setHandler("/api/oauth/profile", [this](const FakeUsageService::Request &) {
            return Answer::json(QJsonDocument(QJsonObject{{"account", QJsonObject{{"email", m_loginEmail}}}}).toJson());
        });
    }

    void init()
    {
        resetHome();
        m_loginEmail = "margaret.hamilton-longname@apollo-guidance.example.com";
        m_account = Account{QUuid::createUuid(), "Claude (default)", "C", std::nullopt, std::nullopt};
        storeAccountList({m_account});
        m_store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*m_store));
        // What the card saw: the login's address and the label the desktop app wrote.
        AccountRuntime runtime = m_store->runtime(m_account.id);
        // Set after waitForLaunch(), so the outcome of the launch cannot replace it.
        runtime.profile = AccountProfile{m_loginEmail, std::nullopt, "Max"};
        // The label the desktop app wrote: a long address runs through texts and buttons.
        runtime.labelEmail = "a.rather.long.label.address@engineering-department.example.com";
        m_store->storeRuntime(runtime, m_account.id);
        m_dock = std::make_unique<DockNavigation>(Screen::fixMixup(m_account), std::nullopt);
        m_dock->setAccounts(m_store->accounts());
        startEngine();
        QVERIFY(show());
    }

    void cleanup()
    {
        // The page goes before the dock and the store, because its properties point to both.
        m_fix = nullptr;
        closePage();
        m_dock.reset();
        m_store.reset();
    }

    void waiting()
    {
        QTRY_COMPARE(item("statusText")->property("text").toString(), "Waiting for you to sign in…");
        QVERIFY(shows("statusSpinner"));
        QCOMPARE(item("targetFolder")->property("text").toString(), "~/.claude-personal");
        QCOMPARE(item("openSignIn")->property("text").toString(), "Open Sign-In…");
        QVERIFY(shows("checkAgain"));
        // Only the active step shows its body, so the later two stay folded while the first one
        // waits.
        QVERIFY(!shows("stepBody2"));
        QVERIFY(!shows("stepBody3"));
        QCOMPARE(item("closeWizard")->property("text").toString(), "Cancel");
        picture("wizard-waiting");
        // Return does nothing before the move; Escape cancels.
        pressKey(Qt::Key_Return);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::fixMixup);
        pressKey(Qt::Key_Escape);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }

    void solved()
    {
        signInToTarget();
        QTRY_VERIFY(m_fix->solved());
        QVERIFY(!shows("statusSpinner"));
        QVERIFY(!shows("openSignIn"));
        QVERIFY(shows("moveAccount"));
        QVERIFY(item("moveAccount")->isEnabled());
        QCOMPARE(item("moveAccount")->property("text").toString(), "Move Claude (default)");
        picture("wizard-solved");
    }

    void wrongAccount()
    {
        m_loginEmail = "someone.else@example.com";
        signInToTarget();
        QTRY_COMPARE(item("openSignIn")->property("text").toString(), "Sign In Again…");
        QVERIFY(shows("checkAgain"));
        QVERIFY(!shows("stepBody2"));
        picture("wizard-wrong-account");
    }

    void moved()
    {
        signInToTarget();
        QTRY_VERIFY(m_fix->solved());
        // Sends the button's signal directly, so the test does not depend on where the layout puts
        // the button.
        QMetaObject::invokeMethod(item("moveAccount"), "clicked");
        QVERIFY(m_fix->moved());
        QVERIFY(shows("movedStatus"));
        QVERIFY(!shows("moveAccount"));
        QVERIFY(shows("signInDefault"));
        // The button naming the long label address wraps inside the step's
        // width and shows the whole address.
        QQuickItem *label = all("softButtonLabel", item("signInDefault")).value(0);
        // The line count is right only after the text has been laid out at its final width, so it
        // is waited for and the checks below follow it.
        QTRY_VERIFY(label->property("lineCount").toInt() > 1);
        QVERIFY(!label->property("truncated").toBool());
        QVERIFY(label->property("text").toString().contains("a.rather.long.label.address@engineering-department.example.com"));
        // The half pixel allows for rounding in the text's measured width.
        QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);
        QCOMPARE(item("closeWizard")->property("text").toString(), "Done");
        picture("wizard-moved");
        // The keys change roles with the move: before it Escape cancels and Return is ignored,
        // after it Escape is ignored and Return finishes.
        pressKey(Qt::Key_Escape);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::fixMixup);
        pressKey(Qt::Key_Return);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }
};

QUOTARING_GUI_TEST_MAIN(TestMixupFixWizard)
#include "tst_mixupfixwizard.moc"
