#include "dockpanelcontroller.h"
#include "dockpanelrules.h"
#include "dockringmodel.h"
#include "dockview.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>

class TestDockPanel : public QObject
{
    Q_OBJECT

private slots:
    void createdHiddenOnTheMainPage()
    {
        DockPanelController dock(Screen(Screen::Kind::main), std::nullopt);
        QVERIFY(dock.panel());
        QVERIFY(!dock.panel()->isVisible());
        QVERIFY(dock.panel()->flags().testFlag(Qt::Tool));
        QVERIFY(dock.panel()->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dock.panel()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dock.view()->screen().kind(), Screen::Kind::main);
        QVERIFY(!dock.view()->selection());
        QVERIFY(dock.panel()->contentItem()->childItems().size() > 0);
    }

    void showPlacesFadesAndCloses()
    {
        DockPanelController dock(Screen(Screen::Kind::main), std::nullopt);
        dock.setFadeDuration(10);
        QScreen *screen = QGuiApplication::primaryScreen();
        dock.show(nullptr);
        QVERIFY(dock.panel()->isVisible());
        QCOMPARE(dock.panel()->geometry(), dockFrame(screen->geometry(), screen->availableGeometry()));
        QQuickItem *root = dock.panel()->rootObject();
        QTRY_COMPARE(root->opacity(), 1.0);
        dock.close();
        QVERIFY(!dock.panel()->isVisible());
        dock.close();
        QVERIFY(!dock.panel()->isVisible());
    }
};

QUOTARING_GUI_TEST_MAIN(TestDockPanel)
#include "tst_dockpanel.moc"
