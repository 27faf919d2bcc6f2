#include "dockfixture.h"
#include "docknavigation.h"
#include "dockringmodel.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>

#include <cmath>

// The strip with more accounts than fit on the screen: only the rings in view
// are built, the rest are reached by scrolling, by selection and by the keyboard.
class TestDockStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<DockFixture> m_fixture;
    DockPanelController *m_dock = nullptr;
    QList<Account> m_accounts;

    void open(int accounts)
    {
        m_accounts.clear();
        for (int i = 0; i < accounts; ++i)
            m_accounts.append(StoreFixture::account(QStringLiteral("Account %1").arg(i), QString::number(i)));
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make(m_accounts, 0));
        m_dock = m_fixture->dock.get();
    }

    void showDock(std::optional<QPoint> tray = std::nullopt)
    {
        m_dock->show(nullptr, tray);
        QTRY_COMPARE(root()->opacity(), 1.0);
    }

    QQuickItem *root() const { return m_dock->panel()->rootObject(); }
    QQuickItem *list() const { return root()->findChild<QQuickItem *>(QStringLiteral("ringList")); }
    QString ringTarget(int row) const { return DockTarget::account(m_accounts[row].id).text(); }

    static void collectRings(QQuickItem *item, QList<QQuickItem *> &rings)
    {
        if (item->property("percentText").isValid())
            rings.append(item);
        for (QQuickItem *child : item->childItems())
            collectRings(child, rings);
    }
    QList<QQuickItem *> builtRings() const
    {
        QList<QQuickItem *> rings;
        collectRings(root(), rings);
        return rings;
    }

    // The list's area in the dock's coordinates.
    QRectF listArea() const
    {
        return list()->mapRectToItem(root(), QRectF(0, 0, list()->width(), list()->height()));
    }

    QString focusedTarget() const
    {
        const QQuickItem *focused = m_dock->panel()->activeFocusItem();
        return focused ? focused->property("target").toString() : QString();
    }

    // The focused ring shows whole inside the list.
    bool focusedInView() const
    {
        const QQuickItem *focused = m_dock->panel()->activeFocusItem();
        const QRectF area = focused->mapRectToItem(root(), QRectF(0, 0, focused->width(), focused->height()));
        return listArea().adjusted(-0.5, -0.5, 0.5, 0.5).contains(area);
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        StoreFixture::resetHome();
    }

    void cleanup() { m_fixture.reset(); }

    void onlyTheRingsInViewAreBuilt_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a few") << 3 << false;
        QTest::newRow("more than the screen holds") << 200 << true;
    }

    void onlyTheRingsInViewAreBuilt()
    {
        QFETCH(int, accounts);
        QFETCH(bool, scrolls);
        open(accounts);
        // Built ahead of the first opening, the dock never shown.
        QTRY_VERIFY(m_dock->panel()->rootObject());
        QTRY_VERIFY(!builtRings().isEmpty());
        const qreal ringHeight = builtRings().first()->height();
        const qreal cache = list()->property("cacheBuffer").toReal();
        const int screenful = int(std::ceil((list()->height() + 2 * cache) / ringHeight)) + 1;
        QVERIFY2(builtRings().size() <= std::min(accounts, screenful), qPrintable(QString::number(builtRings().size())));
        QCOMPARE(list()->property("interactive").toBool(), scrolls);
        QCOMPARE(root()->findChild<QQuickItem *>(QStringLiteral("ringsScrollIndicator"))->isVisible(), scrolls);

        showDock();
        QTRY_COMPARE(m_dock->view()->centers().contains(DockTarget::account(m_accounts.last().id)), !scrolls);
        // The strip ends inside the screen, the tools below the rings showing.
        const QRectF strip = root()->property("stripArea").toRectF();
        QVERIFY(strip.top() >= 0);
        QVERIFY(strip.bottom() <= root()->height());
        const auto centers = m_dock->view()->centers();
        QVERIFY(centers.value(DockTarget::Kind::settings) < strip.bottom());
        QVERIFY(centers.value(DockTarget::Kind::projects) > listArea().bottom());
        QVERIFY(builtRings().size() <= std::min(accounts, screenful));
    }

    // The arrow's aim follows the rings as they scroll; a ring selected out of view comes into it.
    void theCentresFollowTheScroll()
    {
        open(200);
        showDock();
        const DockTarget first = DockTarget::account(m_accounts.first().id);
        QCOMPARE(m_dock->view()->highlightedTarget(), first);
        QVERIFY(m_dock->view()->centers().contains(first));

        // As a wheel or a drag moves it.
        list()->setProperty("contentY", 1000);
        QTRY_VERIFY(!m_dock->view()->centers().contains(first));
        // Each reported centre is its ring's, and in view.
        int reported = 0;
        for (QQuickItem *ring : builtRings()) {
            const qreal center = ring->mapToItem(root(), QPointF(0, ring->property("centerOffset").toReal())).y();
            const auto target = DockTarget::fromText(ring->property("target").toString());
            if (center < listArea().top() || center > listArea().bottom()) {
                QVERIFY(!m_dock->view()->centers().contains(*target));
                continue;
            }
            QCOMPARE(m_dock->view()->centers().value(*target), center);
            ++reported;
        }
        QVERIFY(reported >= 3);

        const DockTarget far = DockTarget::account(m_accounts[150].id);
        m_dock->view()->select(far);
        QTRY_VERIFY(m_dock->view()->centers().contains(far));
        const qreal center = m_dock->view()->centers().value(far);
        QVERIFY(center >= listArea().top() && center <= listArea().bottom());
        const QRectF bubble = root()->property("bubbleArea").toRectF();
        QTRY_COMPARE(bubble.y() + root()->property("bubbleArrowY").toReal(), center);
    }

    void theStripHangsFromTheBottomInsideTheScreen()
    {
        open(200);
        const QRect whole = QGuiApplication::primaryScreen()->geometry();
        showDock(whole.bottomRight() - QPoint(10, 10));
        QVERIFY(m_dock->view()->fromBottom());
        QTRY_COMPARE(root()->property("stripArea").toRectF().bottom(), root()->height());
        QVERIFY(root()->property("stripArea").toRectF().top() >= 0);
        const qreal ring = m_dock->view()->centers().value(m_dock->view()->highlightedTarget());
        QVERIFY(ring >= listArea().top());
        const QRectF bubble = root()->property("bubbleArea").toRectF();
        QTRY_COMPARE(bubble.y() + root()->property("bubbleArrowY").toReal(), ring);
    }

    // Nothing of the rings draws outside their list: once the last ring of the
    // strip is picked, as a user scrolls to it and clicks it, the divider and
    // the tools below the list show exactly as before.
    void noRingDrawsOverTheTools_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::newRow("all in view") << 3;
        QTest::newRow("one screenful and a little") << 7;
        QTest::newRow("a dozen") << 12;
        QTest::newRow("hundreds") << 200;
    }

    void noRingDrawsOverTheTools()
    {
        QFETCH(int, accounts);
        open(accounts);
        showDock();
        // Once the strip has the panel's height.
        QTRY_COMPARE(root()->height(), qreal(m_dock->panel()->height()));
        QTRY_COMPARE(root()->property("stripArea").toRectF().bottom(), listArea().bottom() + 135 + 24);
        // Above the list, and below it the divider and the Projects tool.
        const QRect list = listArea().toAlignedRect();
        const QRect above(list.left(), 0, list.width(), int(listArea().top()));
        const int listBottom = int(std::ceil(listArea().bottom()));
        const QRect below(list.left(), listBottom, list.width(), 80);
        QVERIFY(QRect(QPoint(0, 0), m_dock->panel()->size()).contains(below));
        const auto outside = [&] {
            const QImage window = m_dock->panel()->grabWindow();
            return std::pair{window.copy(above), window.copy(below)};
        };
        const auto before = outside();

        QMetaObject::invokeMethod(this->list(), "positionViewAtEnd");
        const QString last = ringTarget(accounts - 1);
        QQuickItem *ring = nullptr;
        QTRY_VERIFY((ring = [&]() -> QQuickItem * {
            for (QQuickItem *built : builtRings())
                if (built->property("target").toString() == last)
                    return built;
            return nullptr;
        }()));
        const QPointF centre = ring->mapToScene(QPointF(ring->width() / 2, ring->property("centerOffset").toReal()));
        QVERIFY(listArea().contains(centre));
        QTest::mouseClick(m_dock->panel(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(m_dock->view()->highlighted(), last);
        const qreal aim = m_dock->view()->centers().value(m_dock->view()->highlightedTarget());
        QTRY_COMPARE(root()->property("bubbleArea").toRectF().y() + root()->property("bubbleArrowY").toReal(), aim);

        // The pointer rests on the ring it picked, away from the tools.
        const auto after = outside();
        QVERIFY2(after.first == before.first, "a ring shows above the list");
        QVERIFY2(after.second == before.second, "a ring shows over the divider or the tools");
    }

    // Tab goes through every ring in order, each scrolled into view, then the
    // tools; Shift-Tab comes back the same way and leaves the strip from the first ring.
    void theKeyboardReachesEveryRing()
    {
        open(200);
        showDock();
        QTRY_COMPARE(focusedTarget(), ringTarget(0));
        for (int row = 1; row < m_accounts.size(); ++row) {
            QTest::keyClick(m_dock->panel(), Qt::Key_Tab);
            QCOMPARE(focusedTarget(), ringTarget(row));
            QVERIFY2(focusedInView(), qPrintable(QString::number(row)));
        }
        QTest::keyClick(m_dock->panel(), Qt::Key_Tab);
        QCOMPARE(focusedTarget(), QStringLiteral("projects"));
        QTest::keyClick(m_dock->panel(), Qt::Key_Tab);
        QCOMPARE(focusedTarget(), QStringLiteral("settings"));

        QTest::keyClick(m_dock->panel(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedTarget(), QStringLiteral("projects"));
        for (int row = int(m_accounts.size()) - 1; row >= 0; --row) {
            QTest::keyClick(m_dock->panel(), row % 2 ? Qt::Key_Backtab : Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(focusedTarget(), ringTarget(row));
            QVERIFY2(focusedInView(), qPrintable(QString::number(row)));
        }
        QVERIFY(builtRings().size() < 20);

        // From the first ring back out of the strip, and in again at the first ring in view.
        QTest::keyClick(m_dock->panel(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!list()->parentItem()->isAncestorOf(m_dock->panel()->activeFocusItem()));
        QTest::keyClick(m_dock->panel(), Qt::Key_Tab);
        QTRY_COMPARE(focusedTarget(), ringTarget(0));
    }

    // As in a tab list: the arrows go round the rings and tools without
    // choosing, Home and End go to the ends, Return chooses and enters the page.
    void theArrowsMoveRoundTheStrip_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("target"); // a ring's row, or a tool
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << "1";
        QTest::newRow("right") << QList<int>{Qt::Key_Right, Qt::Key_Right} << "2";
        QTest::newRow("past the last ring") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << "projects";
        QTest::newRow("up wraps round") << QList<int>{Qt::Key_Up} << "settings";
        QTest::newRow("left back") << QList<int>{Qt::Key_Down, Qt::Key_Left} << "0";
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "settings";
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "0";
    }

    void theArrowsMoveRoundTheStrip()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, target);
        open(3);
        showDock();
        QTRY_COMPARE(focusedTarget(), ringTarget(0));
        const QString shown = m_dock->view()->highlighted();
        for (const int key : keys)
            QTest::keyClick(m_dock->panel(), Qt::Key(key));
        bool isRow = false;
        const int row = target.toInt(&isRow);
        QCOMPARE(focusedTarget(), isRow ? ringTarget(row) : target);
        QCOMPARE(m_dock->view()->highlighted(), shown);
        // Return chooses it, and the keyboard goes on into its page.
        const QQuickItem *tab = m_dock->panel()->activeFocusItem();
        QTest::keyClick(m_dock->panel(), Qt::Key_Return);
        QCOMPARE(m_dock->view()->highlighted(), isRow ? ringTarget(row) : target);
        QTRY_VERIFY(m_dock->panel()->activeFocusItem() != tab);
        QVERIFY(!list()->parentItem()->isAncestorOf(m_dock->panel()->activeFocusItem()));
    }
};

QUOTARING_GUI_TEST_MAIN(TestDockStrip)
#include "tst_dockstrip.moc"
