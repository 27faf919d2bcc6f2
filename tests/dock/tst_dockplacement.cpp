/*
 * Checks the geometry that puts a dock, 480 pixels wide at ratio 1, at the right edge of a
 * monitor. Raw strut values are parsed against the X screen size, usableArea works out the room
 * they leave on one monitor, and place turns that room and the tray position into a frame and an
 * edge. Further tables cover which monitor a frame is on, refitting a window that ended up
 * elsewhere, scaled monitors, and panels known only by their windows. Each _data slot fills the
 * rows its namesake reads by column name, so columns and their readers must change together.
 */
#include "dockplacement.h"
#include "testhome.h"

using namespace DockPlacement;

using Values = QList<quint32>;
// addColumn and QFETCH identify a column's type through QMetaType, so the types the tables carry
// are declared to it here.
Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(DockPlacement::Edge)

namespace {

// _NET_WM_STRUT_PARTIAL of a panel along one edge, over the given range.
Values topPanel(quint32 height, quint32 fromX, quint32 toX) { return {0, 0, height, 0, 0, 0, 0, 0, fromX, toX, 0, 0}; }
// The hint lists four sizes for left, right, top and bottom, then a start and an end per edge in
// the same order. Counting from 0, a bottom panel therefore fills slot 3, and its range slots 10
// and 11.
Values bottomPanel(quint32 height, quint32 fromX, quint32 toX) { return {0, 0, 0, height, 0, 0, 0, 0, 0, 0, fromX, toX}; }
// Ranges on the left and right edges run along y and include both ends, so a panel down a whole
// 1080-pixel screen is 0 to 1079.
Values rightPanel(quint32 width, quint32 fromY, quint32 toY) { return {0, width, 0, 0, 0, 0, fromY, toY, 0, 0, 0, 0}; }

const QSize oneMonitor(1920, 1080);
// The X screen covers both monitors together. Struts are measured from its edges, not from those
// of a single monitor.
const QSize twoMonitors(3840, 1080);
const QRect single(0, 0, 1920, 1080);
const QRect left(0, 0, 1920, 1080);
const QRect right(1920, 0, 1920, 1080);

}

// Where the dock goes, from what the panels reserve and where the tray is.
class TestDockPlacement : public QObject
{
    Q_OBJECT

private slots:
    // In all rows the expected frame is 480 wide, ends at the right border of the room that is
    // left and takes its full height. The edge follows the tray: top when it is in the upper half,
    // bottom when it is in the lower half, and top when its position is unknown.
    void placement_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<QList<Values>>("struts");
        QTest::addColumn<std::optional<QRect>>("workArea");
        QTest::addColumn<std::optional<QPoint>>("tray");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<Edge>("edge");

        // The frame starts at x 1920 - 480 = 1440. The 30 reserved rows move its top to 30 and
        // leave a height of 1080 - 30 = 1050.
        QTest::newRow("top panel") << single << oneMonitor << QList<Values>{topPanel(30, 0, 1919)}
                                   << std::optional(QRect(0, 30, 1920, 1050)) << std::optional(QPoint(1900, 15))
                                   << QRect(1440, 30, 480, 1050) << Edge::top;
        QTest::newRow("bottom panel") << single << oneMonitor << QList<Values>{bottomPanel(40, 0, 1919)}
                                      << std::optional(QRect(0, 0, 1920, 1040)) << std::optional(QPoint(1900, 1060))
                                      << QRect(1440, 0, 480, 1040) << Edge::bottom;
        // A vertical panel gives no top or bottom by itself, so the tray's y decides: 100 means
        // top here and 1000 means bottom in the next row. The 48 reserved columns move the frame
        // to 1920 - 48 - 480 = 1392.
        QTest::newRow("right vertical panel, tray at its top")
            << single << oneMonitor << QList<Values>{rightPanel(48, 0, 1079)} << std::optional(QRect(0, 0, 1872, 1080))
            << std::optional(QPoint(1896, 100)) << QRect(1392, 0, 480, 1080) << Edge::top;
        QTest::newRow("right vertical panel, tray at its bottom")
            << single << oneMonitor << QList<Values>{rightPanel(48, 0, 1079)} << std::optional(QRect(0, 0, 1872, 1080))
            << std::optional(QPoint(1896, 1000)) << QRect(1392, 0, 480, 1080) << Edge::bottom;
        // The work area spans both monitors, so it cannot tell which one has the panel.
        QTest::newRow("two monitors, panel on the right one")
            << right << twoMonitors << QList<Values>{topPanel(30, 1920, 3839)} << std::optional(QRect(0, 30, 3840, 1050))
            << std::optional(QPoint(3800, 15)) << QRect(3360, 30, 480, 1050) << Edge::top;
        // The reserved range starts at 1920 and misses this monitor, so the frame keeps y 0. Had
        // the work area been applied as well, it would start at 30; with struts given, it has no
        // say.
        QTest::newRow("two monitors, the left one has no panel")
            << left << twoMonitors << QList<Values>{topPanel(30, 1920, 3839)} << std::optional(QRect(0, 30, 3840, 1050))
            << std::optional<QPoint>() << QRect(1440, 0, 480, 1080) << Edge::top;
        // Only the panel below this monitor may count: 1080 - 30 = 1050. Adding up both struts
        // would give 1020.
        QTest::newRow("two monitors, a panel on each")
            << right << twoMonitors << QList<Values>{bottomPanel(30, 0, 1919), bottomPanel(30, 1920, 3839)}
            << std::optional(QRect(0, 0, 3840, 1050)) << std::optional(QPoint(3800, 1065))
            << QRect(3360, 0, 480, 1050) << Edge::bottom;
        // i3bar ends its range one past its monitor; that pixel is not the next monitor's panel.
        QTest::newRow("a range that only touches the monitor")
            << right << twoMonitors << QList<Values>{bottomPanel(20, 0, 1920)} << std::optional<QRect>()
            << std::optional<QPoint>() << QRect(3360, 0, 480, 1080) << Edge::top;
        // This range also ends one past the monitor, yet the strut counts, because it covers the
        // monitor's whole width and not just a single pixel.
        QTest::newRow("no work area but a top strut")
            << single << oneMonitor << QList<Values>{topPanel(20, 0, 1920)} << std::optional<QRect>()
            << std::optional(QPoint(1900, 10)) << QRect(1440, 20, 480, 1060) << Edge::top;
        // Four values carry no ranges, so the strut holds for the whole bottom edge: 1080 - 28 =
        // 1052.
        QTest::newRow("whole-edge strut of four values")
            << single << oneMonitor << QList<Values>{Values{0, 0, 0, 28}} << std::optional<QRect>()
            << std::optional(QPoint(1900, 1066)) << QRect(1440, 0, 480, 1052) << Edge::bottom;
        // A bottom strut counts from the bottom of the whole X screen.
        QTest::newRow("bottom panel of a shorter monitor")
            << left << QSize(3840, 1440) << QList<Values>{bottomPanel(390, 0, 1919)} << std::optional<QRect>()
            << std::optional(QPoint(1900, 1065)) << QRect(1440, 0, 480, 1050) << Edge::bottom;
        // With no struts the work area is all there is to go by, so its top of 32 becomes the
        // frame's top.
        QTest::newRow("no strut: the work area") << single << oneMonitor << QList<Values>()
                                                 << std::optional(QRect(0, 32, 1920, 1048)) << std::optional<QPoint>()
                                                 << QRect(1440, 32, 480, 1048) << Edge::top;
        // Nothing is known about panels, so the whole monitor is usable. The tray alone still puts
        // the edge at the bottom.
        QTest::newRow("neither strut nor work area") << single << oneMonitor << QList<Values>() << std::optional<QRect>()
                                                     << std::optional(QPoint(1900, 1070)) << QRect(1440, 0, 480, 1080)
                                                     << Edge::bottom;
        // The work area ends at x 1919 and this monitor starts at 1920, so they share nothing. The
        // expected result is the whole monitor rather than an empty frame.
        QTest::newRow("a work area beside the monitor") << right << twoMonitors << QList<Values>()
                                                        << std::optional(QRect(0, 0, 1920, 1080)) << std::optional<QPoint>()
                                                        << QRect(3360, 0, 480, 1080) << Edge::top;
        // The struts claim 700 + 700 = 1400 of 1080 rows. No room would remain, so the expected
        // result falls back to the whole monitor.
        QTest::newRow("struts that leave nothing")
            << single << oneMonitor << QList<Values>{topPanel(700, 0, 1919), bottomPanel(700, 0, 1919)}
            << std::optional<QRect>() << std::optional<QPoint>() << QRect(1440, 0, 480, 1080) << Edge::top;
    }

    // Runs one row through fromValues, usableArea and place. Panel windows and the pixel ratio are
    // left at their defaults here; panelWindows and scaledMonitors cover those.
    void placement()
    {
        QFETCH(QRect, monitor);
        QFETCH(QSize, screenSize);
        QFETCH(QList<Values>, struts);
        QFETCH(std::optional<QRect>, workArea);
        QFETCH(std::optional<QPoint>, tray);
        QList<Strut> parsed;
        for (const Values &values : struts) {
            const auto strut = Strut::fromValues(values, screenSize);
            // A failed QVERIFY returns from the slot, so the dereference below is reached only
            // with a parsed strut.
            QVERIFY(strut);
            parsed.append(*strut);
        }
        const Placement placement = place(usableArea(monitor, screenSize, parsed, workArea), tray);
        // QTEST compares with the named column of the current row, which is why the expected
        // values have no QFETCH above.
        QTEST(placement.frame, "frame");
        QTEST(placement.edge, "edge");
    }

    // Fewer than four values make no strut. Exactly four are accepted, and their ranges are filled
    // in from the screen size up to the last pixel: 1920 - 1 = 1919 across and 1080 - 1 = 1079
    // down.
    void strutValues()
    {
        QVERIFY(!Strut::fromValues({}, oneMonitor));
        QVERIFY(!Strut::fromValues({0, 0, 30}, oneMonitor));
        const auto whole = Strut::fromValues({0, 0, 30, 0}, oneMonitor);
        QVERIFY(whole);
        QCOMPARE(whole->topStartX, 0);
        QCOMPARE(whole->topEndX, 1919);
        // The right edge reserves nothing in this strut, but its range is filled in all the same.
        QCOMPARE(whole->rightEndY, 1079);
    }

    // The monitor holding the frame's centre wins. If the centre is on neither, a monitor the
    // frame still overlaps is expected, and none if there is no overlap.
    void monitorOf_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("monitor"); // -1: none
        // Two outputs side by side, the second taller and lower, as sway lays
        // them out; the compositor centred the dock or a rule moved it.
        QTest::newRow("centred on the first") << QRect(720, 0, 480, 1080) << 0;
        QTest::newRow("centred on the second") << QRect(2480, 0, 480, 1200) << 1;
        // 3040 + 480 = 3520 is exactly where the second monitor ends, as it starts at 1920 and is
        // 1600 wide.
        QTest::newRow("at the second's right edge below its bar") << QRect(3040, 30, 480, 1170) << 1;
        QTest::newRow("at the first's right edge") << QRect(1440, 0, 480, 1080) << 0;
        // The frame starts 220 pixels inside the first monitor, but its centre lies at about x
        // 1940, just past the border at 1920.
        QTest::newRow("across both, centre on the second") << QRect(1700, 0, 480, 1080) << 1;
        // The centre is at about y 1100, below the first monitor's last row of 1079, and too far
        // left for the second. Rows 800 to 1079 still overlap the first.
        QTest::newRow("centre below the first, mostly on it") << QRect(1000, 800, 480, 600) << 0;
        // The centre, near (3540, 1400), is on no monitor. A corner of 220 by 100 pixels still
        // lies on the second.
        QTest::newRow("centre off both, partly on the second") << QRect(3300, 1100, 480, 600) << 1;
        QTest::newRow("off both") << QRect(4000, 0, 480, 1080) << -1;
    }

    void monitorOf()
    {
        QFETCH(QRect, frame);
        QFETCH(int, monitor);
        const QList<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1600, 1200)};
        // The qualification is needed: inside the class, the slot of the same name hides the
        // namespace function. The same goes for refit below.
        const std::optional<qsizetype> found = DockPlacement::monitorOf(monitors, frame);
        // An empty result becomes -1, which is no valid index, so one int column can express both
        // outcomes.
        QCOMPARE(found ? int(*found) : -1, monitor);
    }

    // The fitted frame keeps the place the window really got and the size that was asked for. It
    // is then moved only as far as needed to lie in the usable area, and its height is cut to the
    // room below its top.
    void refit_data()
    {
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<QRect>("actual");
        QTest::addColumn<QRect>("usable");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("where asked") << QRect(1440, 20, 480, 1060) << QRect(1440, 20, 480, 1060)
                                     << QRect(0, 20, 1920, 1060) << QRect(1440, 20, 480, 1060);
        // i3 puts a floating window inside its frame's border and title.
        QTest::newRow("moved right and down") << QRect(1440, 20, 480, 1060) << QRect(1442, 40, 480, 1060)
                                              << QRect(0, 20, 1920, 1060) << QRect(1440, 40, 480, 1040);
        // A compositor centres the window within the room its bar leaves.
        QTest::newRow("centred across the bar") << QRect(1440, 0, 480, 1080) << QRect(720, 15, 480, 1080)
                                                << QRect(0, 0, 1920, 1080) << QRect(720, 15, 480, 1065);
        // The window stays at x 32 instead of being sent back to the right edge. Only its height
        // shrinks, to 1080 - 32 = 1048.
        QTest::newRow("put at the corner") << QRect(1440, 0, 480, 1080) << QRect(32, 32, 480, 1080)
                                           << QRect(0, 0, 1920, 1080) << QRect(32, 32, 480, 1048);
        // A top above the usable area is moved down to it, from 0 to 30.
        QTest::newRow("above the usable area") << QRect(3360, 30, 480, 1050) << QRect(3360, 0, 480, 1080)
                                               << QRect(1920, 30, 1920, 1050) << QRect(3360, 30, 480, 1050);
        // The left side is clamped too: 1700 lies on the neighbouring monitor, so x becomes 1920,
        // the nearest usable column.
        QTest::newRow("on another monitor's edge") << QRect(3360, 30, 480, 1050) << QRect(1700, 30, 480, 1050)
                                                   << QRect(1920, 30, 1920, 1050) << QRect(1920, 30, 480, 1050);
        // 1600 + 480 = 2080 goes past 1920, so x moves back to 1920 - 480 = 1440.
        QTest::newRow("past the right edge") << QRect(1440, 0, 480, 1080) << QRect(1600, 0, 480, 1080)
                                             << QRect(0, 0, 1920, 1080) << QRect(1440, 0, 480, 1080);
        // The extra height would fit on the monitor, but the asked height of 1000 is kept and the
        // actual one ignored.
        QTest::newRow("made taller") << QRect(1440, 0, 480, 1000) << QRect(1440, 0, 480, 1080)
                                     << QRect(0, 0, 1920, 1080) << QRect(1440, 0, 480, 1000);
    }

    void refit()
    {
        QFETCH(QRect, asked);
        QFETCH(QRect, actual);
        QFETCH(QRect, usable);
        QTEST(DockPlacement::refit(asked, actual, usable), "fitted");
    }

    // Two monitors in the X server's pixels, each with the pixel ratio a
    // scale setting gives it; the dock opens on the second. Qt keeps each
    // screen's origin and divides distances from it by the screen's ratio.
    // The frame asked of Qt, converted back with that screen, lands at the
    // monitor's right edge; the window manager puts the window elsewhere on
    // the monitor, and the re-fit keeps that place inside the monitor.
    void scaledMonitors_data()
    {
        // Every rectangle in this table is in device pixels. The test derives the logical ones
        // from the ratios.
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        QTest::addColumn<qreal>("firstRatio");
        QTest::addColumn<qreal>("secondRatio");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QRect>("moved");
        QTest::addColumn<QRect>("refitted");

        struct Layout {
            const char *name;
            QRect first;
            QRect second;
        };
        // The primary lower and left of a bigger monitor; a bigger one left of
        // a lower primary; a portrait one beside a landscape one.
        const Layout layouts[] = {
            {"lower primary at the left", QRect(0, 360, 1920, 1080), QRect(1920, 0, 2880, 1620)},
            {"bigger monitor at the left", QRect(2880, 360, 1920, 1080), QRect(0, 0, 2880, 1620)},
            {"portrait at the right", QRect(0, 420, 1920, 1080), QRect(1920, 0, 1200, 1920)},
        };
        struct Setting {
            const char *name;
            qreal first;
            qreal second;
        };
        // Xft.dpi and QT_SCALE_FACTOR scale every monitor alike;
        // QT_SCREEN_SCALE_FACTORS gives each its own.
        const Setting settings[] = {
            {"no scaling", 1, 1},
            {"Xft.dpi 192", 2, 2},
            {"QT_SCALE_FACTOR=2", 2, 2},
            {"per-screen 1 and 2", 1, 2},
            {"per-screen 2 and 1", 2, 1},
            {"per-screen 1 and 1.5", 1, 1.5},
        };
        // Every layout is combined with every setting, which makes 3 * 6 = 18 rows.
        for (const Layout &layout : layouts) {
            for (const Setting &setting : settings) {
                const QRect &second = layout.second;
                // 480 is the dock's width in logical pixels, so it takes 720 device pixels at
                // ratio 1.5 and 960 at 2.
                const int width = qRound(480 * setting.second);
                // QRect::right() is the last column inside, hence the + 1. For the second monitor
                // of the first layout at ratio 2 this is 4799 + 1 - 960 = 3840.
                const QRect placed(second.right() + 1 - width, second.top(), width, second.height());
                // At 120 pixels in, even the widest dock fits the narrowest second monitor (120 +
                // 960 = 1080 of 1200), so the re-fit leaves x alone. Both offsets divide evenly by
                // 1, 1.5 and 2, so converting them there and back loses nothing.
                const QRect moved(second.left() + 120, second.top() + 240, width, second.height());
                // The top has moved down by 240, so the full monitor height would run past the
                // bottom by the same amount.
                const QRect refitted(moved.x(), moved.y(), width, second.height() - 240);
                QTest::addRow("%s, %s", layout.name, setting.name)
                    << layout.first << second << setting.first << setting.second << placed << moved << refitted;
            }
        }
    }

    void scaledMonitors()
    {
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        QFETCH(qreal, firstRatio);
        QFETCH(qreal, secondRatio);
        QFETCH(QRect, placed);
        QFETCH(QRect, moved);
        QFETCH(QRect, refitted);
        // In each layout the two monitors together start at (0, 0), so the size of their union is
        // the size of the X screen.
        const QSize screenSize = first.united(second).size();
        const Scale secondScale{second.topLeft(), secondRatio};
        // The screen Qt reports keeps its origin, its size divided.
        const QRect logicalSecond = secondScale.toLogical(second);
        QCOMPARE(logicalSecond.topLeft(), second.topLeft());
        // The round trip has to be exact, for a pixel lost here would shift every frame compared
        // below. At ratio 1.5, for example, 1620 becomes 1080 and then 1620 again.
        QCOMPARE(secondScale.toDevice(logicalSecond), second);

        // Without struts and with a work area as large as the screen, the usable area is exactly
        // the second monitor.
        const QRect usable = usableArea(second, screenSize, {}, QRect(QPoint(0, 0), screenSize));
        // The tray is placed at the monitor's top right corner, given in logical pixels and
        // converted first, because place works in device pixels. The ratio widens the dock to
        // match.
        const Placement placement = place(usable, secondScale.toDevice(logicalSecond.topRight()), secondRatio);
        QCOMPARE(placement.frame, placed);
        QCOMPARE(placement.edge, Edge::top);
        const QRect asked = secondScale.toLogical(placement.frame);
        QCOMPARE(secondScale.toDevice(asked), placed);
        // Qt converts with the screen that holds the frame's centre in its
        // own pixels: the dock's, not the other one.
        const Scale firstScale{first.topLeft(), firstRatio};
        // Ratios shrink the screens but not their origins, so the logical screens need not lie
        // edge to edge. The centre must be on the dock's screen and not on the other one, or the
        // frame would be converted with the wrong ratio.
        QVERIFY(logicalSecond.contains(asked.center()));
        QVERIFY(!firstScale.toLogical(first).contains(asked.center()));

        const QRect fitted = DockPlacement::refit(placement.frame, moved, usable);
        QCOMPARE(fitted, refitted);
        // The fitted frame goes to Qt in logical pixels as well, so it too must survive the
        // conversion unchanged.
        QCOMPARE(secondScale.toDevice(secondScale.toLogical(fitted)), refitted);
    }

    // A window lying along an edge takes away the whole strip on that side, even if it covers only
    // part of the edge. The bottom bar here is 960 pixels wide, and the rows from 1056 down are
    // lost across the full width.
    void panelWindows_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QRect>("usable");
        // fluxbox's toolbar reserves nothing and the work area stays whole.
        QTest::newRow("a bar along the bottom") << single << QList<QRect>{QRect(480, 1056, 960, 24)}
                                                << QRect(0, 0, 1920, 1056);
        QTest::newRow("a bar along the top") << single << QList<QRect>{QRect(0, 0, 1920, 30)} << QRect(0, 30, 1920, 1050);
        QTest::newRow("a column at the right") << single << QList<QRect>{QRect(1872, 100, 48, 600)}
                                               << QRect(0, 0, 1872, 1080);
        QTest::newRow("a column at the left") << single << QList<QRect>{QRect(0, 0, 64, 1080)}
                                              << QRect(64, 0, 1856, 1080);
        // The bar touches the bottom edge of the left monitor only, so the right one stays whole.
        QTest::newRow("a bar on the other monitor") << right << QList<QRect>{QRect(0, 1050, 1920, 30)} << right;
        QTest::newRow("a bar on this one of two") << right << QList<QRect>{QRect(1920, 1050, 1920, 30)}
                                                  << QRect(1920, 0, 1920, 1050);
        // A window that reaches no edge is not taken for a panel. Cutting the area at y 500 for it
        // would cost half the monitor.
        QTest::newRow("a dock window away from the edges") << single << QList<QRect>{QRect(500, 500, 200, 40)}
                                                           << single;
    }

    void panelWindows()
    {
        QFETCH(QRect, monitor);
        QFETCH(QList<QRect>, windows);
        QTEST(usableArea(monitor, twoMonitors, {}, QRect(0, 0, 3840, 1080), windows), "usable");
        // Panels that reserve room decide alone.
        const auto strut = Strut::fromValues(topPanel(20, 0, 3839), twoMonitors);
        // The strut spans both monitors, so one formula fits every row: top at 20 and height 1080
        // - 20 = 1060. The same windows are passed again and must change nothing.
        QCOMPARE(usableArea(monitor, twoMonitors, {*strut}, std::nullopt, windows),
                 QRect(monitor.x(), 20, monitor.width(), 1060));
    }
};

// The test class has Q_OBJECT in a source file, so the moc output is included below the class,
// where its definition is known.
QUOTARING_TEST_MAIN(TestDockPlacement)
#include "tst_dockplacement.moc"
