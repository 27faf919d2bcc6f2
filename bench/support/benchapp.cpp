#include "benchapp.h"

#include "accountstore.h"
#include "dockpanelcontroller.h"
#include "docknavigation.h"
#include "makedockpanel.h"

#include <QTest>

// The dock as the program's module makes it, from the code linked in.
BenchApp::BenchApp(int &argc, char **argv)
    : app(argc, argv), delegate([] { return Result<MakeDockPanel, QString>(&quotaringMakeDockPanel); })
{
    QApplication::setOrganizationName(QStringLiteral("Quotaring"));
    QApplication::setApplicationName(QStringLiteral("Quotaring"));
    QApplication::setQuitOnLastWindowClosed(false);
    delegate.applicationDidFinishLaunching();
}

bool BenchApp::launched()
{
    const AccountStore &store = *delegate.store();
    return QTest::qWaitFor([&] { return store.lastRefresh() && !store.isRefreshing(); }, 60000);
}

void BenchApp::showPage(const DockTarget &target)
{
    if (!delegate.dock()->isShown())
        delegate.toggleDock(false);
    static_cast<DockPanelController *>(delegate.dock())->view()->select(target);
    QTest::qWait(800); // drawn, the fade ended
}

void BenchApp::closeDock()
{
    delegate.dock()->close();
    QTest::qWait(1000);
}
