#include "screenchoice.h"
#include "testhome.h"

// Which screen a click on a tray icon opens the dock on.
class TestScreenChoice : public QObject
{
    Q_OBJECT

private slots:
    void forClick_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("chosen"); // -1: none, so the primary screen
        // A StatusNotifierItem host tells nothing of where it drew the icon.
        QTest::newRow("no icon geometry, pointer on the other monitor") << QRect() << QPoint(3000, 12) << 1;
        QTest::newRow("no icon geometry, pointer on the first") << QRect() << QPoint(100, 1070) << 0;
        QTest::newRow("icon geometry wins over the pointer") << QRect(3800, 2, 24, 24) << QPoint(100, 100) << 1;
        QTest::newRow("icon on the first monitor") << QRect(1880, 2, 24, 24) << QPoint(3000, 12) << 0;
        QTest::newRow("icon off every monitor: the pointer") << QRect(9000, 2, 24, 24) << QPoint(3000, 12) << 1;
        QTest::newRow("neither") << QRect() << QPoint(-50, -50) << -1;
    }

    void forClick()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, pointer);
        QFETCH(int, chosen);
        const QList<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
        const auto index = ScreenChoice::forClick(monitors, icon, pointer);
        QCOMPARE(index ? int(*index) : -1, chosen);
    }
};

QUOTARING_TEST_MAIN(TestScreenChoice)
#include "tst_screenchoice.moc"
