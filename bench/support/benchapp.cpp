#include "benchapp.h"

#include "accountstore.h"
#include "dockpanelcontroller.h"
#include "docknavigation.h"

#include <QQuickView>
#include <QSGRendererInterface>
#include <QTest>

SoftwareRendering::SoftwareRendering()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

BenchApp::BenchApp(int &argc, char **argv) : app(argc, argv)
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
    if (!delegate.dock()->panel()->isVisible())
        delegate.toggleDock(false);
    delegate.dock()->view()->select(target);
    QTest::qWait(800); // drawn, the fade ended
}

void BenchApp::closeDock()
{
    delegate.dock()->close();
    QTest::qWait(1000);
}
