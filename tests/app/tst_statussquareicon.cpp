#include "colourcheck.h"
#include "statusiconengine.h"
#include "statussquareicon.h"
#include "testhome.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include <cmath>

using StatusIconRenderer::Segment;

namespace {

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor green(52, 199, 89), orange(255, 149, 0), red(255, 59, 48);

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return ColourCheck::near(a, b, tolerance);
}

using ColourCheck::describe;

// The colour at a point of the 22-pixel design square, on an image of any size.
QColor sample(const QImage &image, QPointF point)
{
    const qreal pixels = image.width() / 22.0;
    return image.pixelColor(int(point.x() * pixels), int(point.y() * pixels));
}

// The point on a ring `degrees` clockwise from its top.
QPointF onRing(QPointF centre, qreal radius, qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees);
    return {centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians)};
}

// The rows (pixels) from the first to the last that hold a nearly opaque
// pixel, at or below row `from`: the height a reader sees.
int inkHeight(const QImage &image, int from)
{
    int top = -1, bottom = -1;
    for (int y = from; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 160) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The most opaque colour at or below row `from`.
QColor strongest(const QImage &image, int from)
{
    QColor best(0, 0, 0, 0);
    for (int y = from; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}

bool columnEmpty(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y).alpha() > 40)
            return false;
    return true;
}

constexpr QPointF upperCentre(11, 6.2);
constexpr qreal upperOuter = 5.2, upperInner = 2.1;
constexpr QPointF wholeCentre(11, 11);
constexpr qreal wholeOuter = 9.3;

}

class TestStatusSquareIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnAtTheSlotsSizeAndRatio_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::newRow("22 at 1") << 22 << 1.0 << 22;
        QTest::newRow("22 at 2") << 22 << 2.0 << 44;
        QTest::newRow("24 at 1.5") << 24 << 1.5 << 36;
        QTest::newRow("16 at 1") << 16 << 1.0 << 16;
    }

    void drawnAtTheSlotsSizeAndRatio()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        const QImage image = StatusSquareIcon::image({"W", 40, 20, 40, false}, MenuStyle::ringsAndPercent, black,
                                                     side, ratio);
        QCOMPARE(image.size(), QSize(pixels, pixels));
        QCOMPARE(image.devicePixelRatio(), ratio);
        // The ring scales with the square.
        QVERIFY(near(sample(image, onRing(upperCentre, upperOuter, 90)), green, 40));
    }

    // At 22 × 22, one pixel to the point, the percentage's digits are at least
    // 9 pixels high and even three of them stay inside the square.
    void thePercentageIsLegibleInASlot_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("textTop"); // the first row below the ring or badge
        QTest::newRow("rings and percent, 42") << MenuStyle::ringsAndPercent << 42.0 << 13;
        QTest::newRow("rings and percent, 100") << MenuStyle::ringsAndPercent << 100.0 << 13;
        QTest::newRow("text, 91") << MenuStyle::text << 91.0 << 9;
        QTest::newRow("text, 100") << MenuStyle::text << 100.0 << 9;
    }

    void thePercentageIsLegibleInASlot()
    {
        QFETCH(MenuStyle, style);
        QFETCH(double, shown);
        QFETCH(int, textTop);
        const QImage image = StatusSquareIcon::image({"OSS", 10, 10, shown, false}, style, black, 22, 1);
        QVERIFY2(inkHeight(image, textTop) >= 9, qPrintable(QString::number(inkHeight(image, textTop))));
        QVERIFY(columnEmpty(image, 0));
        QVERIFY(columnEmpty(image, 21));
    }

    // Side by side, two squares' figures never run together ("100130"): on a
    // light and a dark panel, with the rim drawn, at every value the square
    // shows, the two outermost pixels at either side of the figure stay clear.
    void theFigureKeepsAGapAtBothSides_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<qreal>("ratio");
        const QList<std::optional<double>> values = {std::nullopt, 0.0, 7.0, 42.0, 99.4, 99.5, 100.0, 130.0};
        for (const auto &[panel, label] : {std::pair{"light panel", black}, std::pair{"dark panel", white}}) {
            for (const auto &shown : values) {
                const QString value = shown ? QString::number(*shown) : QStringLiteral("none");
                for (const qreal ratio : {1.0, 2.0}) {
                    QTest::addRow("rings and percent, %s, %s, ratio %g", qPrintable(value), panel, ratio)
                        << MenuStyle::ringsAndPercent << "W" << shown << label << ratio;
                    QTest::addRow("text, %s, %s, ratio %g", qPrintable(value), panel, ratio)
                        << MenuStyle::text << "OSS" << shown << label << ratio;
                }
            }
            QTest::addRow("rings, three-letter badge, %s", panel)
                << MenuStyle::rings << "WWW" << std::optional<double>(42.0) << label << 1.0;
        }
    }

    void theFigureKeepsAGapAtBothSides()
    {
        QFETCH(MenuStyle, style);
        QFETCH(QString, badge);
        QFETCH(std::optional<double>, shown);
        QFETCH(QColor, label);
        QFETCH(qreal, ratio);
        const QImage image = StatusSquareIcon::image({badge, 50, 50, shown, false}, style, label, 22, ratio,
                                                     StatusSquareIcon::haloFor(label));
        const int clear = int(2 * ratio);
        for (int x = 0; x < clear; ++x) {
            QVERIFY2(columnEmpty(image, x), qPrintable(QString::number(x)));
            QVERIFY2(columnEmpty(image, image.width() - 1 - x), qPrintable(QString::number(x)));
        }
        // The figure is still there, not shrunk away: it reaches near the gap.
        int left = image.width(), right = -1;
        for (int y = int(13 * ratio); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= left);
        if (shown && *shown >= 99.5)
            QVERIFY2(right - left + 1 >= int(14 * ratio), qPrintable(QString::number(right - left + 1)));
    }

    void numberText_data()
    {
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounds half up") << std::optional(42.5) << "43";
        QTest::newRow("just below half") << std::optional(59.49) << "59";
        QTest::newRow("full") << std::optional(99.5) << "100";
        QTest::newRow("none") << std::optional<double>() << "\u2013";
    }

    void numberText()
    {
        QFETCH(std::optional<double>, shown);
        QFETCH(QString, text);
        QCOMPARE(StatusSquareIcon::numberText({"W", 0, 0, shown, false}), text);
    }

    // The rings keep their meaning: session outside, weekly inside, the
    // threshold colours, a dot for 0, the 8-degree minimum, a track without a value.
    void ringsShowBothWindows_data()
    {
        QTest::addColumn<std::optional<double>>("session");
        QTest::addColumn<std::optional<double>>("weekly");
        QTest::addColumn<QColor>("outerRight");
        QTest::addColumn<QColor>("innerTop");
        QTest::addColumn<QColor>("outerBottom");
        const QColor track(0, 0, 0, 51);
        QTest::newRow("green and orange") << std::optional(59.9) << std::optional(60.0) << green << orange << green;
        QTest::newRow("orange and red") << std::optional(84.9) << std::optional(85.0) << orange << red << orange;
        QTest::newRow("clamped") << std::optional(150.0) << std::optional(1.0) << red << green << red;
        QTest::newRow("absent") << std::optional<double>() << std::optional<double>() << track << track << track;
        QTest::newRow("quarter") << std::optional(25.0) << std::optional(0.0) << green << green << track;
    }

    void ringsShowBothWindows()
    {
        QFETCH(std::optional<double>, session);
        QFETCH(std::optional<double>, weekly);
        QFETCH(QColor, outerRight);
        QFETCH(QColor, innerTop);
        QFETCH(QColor, outerBottom);
        for (const MenuStyle style : {MenuStyle::ringsAndPercent, MenuStyle::rings}) {
            const QImage image = StatusSquareIcon::image({"W", session, weekly, 40, false}, style, black, 22, 4);
            // Just past the top, where the shortest arc and the dot are.
            QColor right = sample(image, onRing(upperCentre, upperOuter, 89));
            QVERIFY2(near(right, outerRight), qPrintable(describe(right)));
            QColor top = sample(image, onRing(upperCentre, upperInner, 2));
            QVERIFY2(near(top, innerTop), qPrintable(describe(top)));
            QColor bottom = sample(image, onRing(upperCentre, upperOuter, 180));
            QVERIFY2(near(bottom, outerBottom), qPrintable(describe(bottom)));
        }
        const QImage compact = StatusSquareIcon::image({"W", session, weekly, 40, false}, MenuStyle::compact, black,
                                                       22, 4);
        const QColor right = sample(compact, onRing(wholeCentre, wholeOuter, 89));
        QVERIFY2(near(right, outerRight), qPrintable(describe(right)));
    }

    // The tracks are drawn in the label colour at alpha 0.2 for every size,
    // one image after the other.
    void theTracksFollowTheLabelAndSize()
    {
        const Segment none{"W", std::nullopt, std::nullopt, std::nullopt, false};
        for (const MenuStyle style : {MenuStyle::compact, MenuStyle::rings}) {
            const QPointF centre = style == MenuStyle::compact ? wholeCentre : upperCentre;
            const qreal radius = style == MenuStyle::compact ? wholeOuter : upperOuter;
            for (const QColor &label : {black, white, black}) {
                for (const int side : {22, 32}) {
                    const QImage image = StatusSquareIcon::image(none, style, label, side, 2);
                    QCOMPARE(image.width(), 2 * side);
                    const QColor track = sample(image, onRing(centre, radius, 180));
                    QColor expected = label;
                    expected.setAlpha(51);
                    QVERIFY2(near(track, expected), qPrintable(describe(track)));
                }
            }
        }
    }

    void theShortestArcIsEightDegrees()
    {
        const QImage image = StatusSquareIcon::image({"W", 1, std::nullopt, 1, false}, MenuStyle::compact, black, 22, 4);
        QVERIFY(near(sample(image, onRing(wholeCentre, wholeOuter, 4)), green));
        QVERIFY(!near(sample(image, onRing(wholeCentre, wholeOuter, 20)), green, 40));
    }

    // The caption's colour: the label below 60, orange and red above, dimmed
    // when stale or absent; the badge in rings; nothing but the ring in compact.
    void theCaptionFollowsTheStyle_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<QColor>("caption");
        QTest::newRow("plain below 60") << MenuStyle::ringsAndPercent << std::optional(42.0) << false << black << black;
        QTest::newRow("orange from 60") << MenuStyle::ringsAndPercent << std::optional(67.0) << false << black << orange;
        QTest::newRow("red from 85") << MenuStyle::text << std::optional(91.0) << false << black << red;
        QTest::newRow("stale") << MenuStyle::ringsAndPercent << std::optional(91.0) << true << black
                               << QColor(0, 0, 0, 140);
        QTest::newRow("dark panel") << MenuStyle::ringsAndPercent << std::optional(91.0) << false << white
                                    << QColor(255, 69, 58);
        QTest::newRow("badge in rings") << MenuStyle::rings << std::optional(91.0) << false << black
                                        << QColor(0, 0, 0, 184);
        QTest::newRow("only the track in compact") << MenuStyle::compact << std::optional(91.0) << false << black
                                                   << QColor(0, 0, 0, 51);
    }

    void theCaptionFollowsTheStyle()
    {
        QFETCH(MenuStyle, style);
        QFETCH(std::optional<double>, shown);
        QFETCH(bool, stale);
        QFETCH(QColor, label);
        QFETCH(QColor, caption);
        // Below row 14 of 22 only the caption is drawn (in compact, the ring's lowest edge).
        const QImage image = StatusSquareIcon::image({"W", std::nullopt, std::nullopt, shown, stale}, style, label,
                                                     22, 2);
        const QColor found = strongest(image, style == MenuStyle::compact ? 2 * 22 - 2 : 2 * 14);
        QVERIFY2(near(found, caption, 8), qPrintable(describe(found)));
    }

    void theDashShowsWithoutAValue()
    {
        const QImage dash = StatusSquareIcon::image({"W", 1, 1, std::nullopt, false}, MenuStyle::text, black, 22, 1);
        // Dimmed, and far shorter than digits.
        QVERIFY(near(strongest(dash, 9), QColor(0, 0, 0, 153), 8));
        QVERIFY(inkHeight(dash, 9) <= 3);
    }

    // The engine draws for whatever size the host asks, at its ratio.
    void theEngineDrawsAtTheRequestedSize()
    {
        const QIcon icon(new StatusIconEngine({"W", 91, 10, 91, false}, MenuStyle::compact, black));
        for (const int side : {16, 22, 24, 32, 48}) {
            const QPixmap pixmap = icon.pixmap(QSize(side, side));
            QCOMPARE(pixmap.size(), QSize(side, side));
            QVERIFY(near(pixmap.toImage().pixelColor(side / 2, int(side * (11 - wholeOuter) / 22)), red, 60));
        }
        QVERIFY(icon.availableSizes().contains(QSize(22, 22)));

        // A slot 30 wide and 22 high gets a 22 square in its middle, drawn at the painter's ratio.
        QImage slot(60, 44, QImage::Format_ARGB32_Premultiplied);
        slot.setDevicePixelRatio(2);
        slot.fill(Qt::transparent);
        QPainter painter(&slot);
        icon.paint(&painter, QRect(0, 0, 30, 22));
        painter.end();
        QVERIFY(near(slot.pixelColor(30, int(2 * (11 - wholeOuter))), red, 60));
        QVERIFY(columnEmpty(slot, 6));
    }

    // A letter that reaches below the baseline (Arabic letters do) is raised
    // or shrunk to stay inside the square and clear of the number below it.
    void aBadgeLetterStaysWhole_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("lowest"); // the last row of the design square the badge may ink
        QTest::newRow("rings, Arabic jeem") << MenuStyle::rings << "\u062C" << 21;
        QTest::newRow("rings, Arabic ain") << MenuStyle::rings << "\u0639" << 21;
        QTest::newRow("rings, Latin g") << MenuStyle::rings << "g" << 21;
        QTest::newRow("text, Arabic jeem") << MenuStyle::text << "\u062C" << 9;
    }

    void aBadgeLetterStaysWhole()
    {
        QFETCH(MenuStyle, style);
        QFETCH(QString, badge);
        QFETCH(int, lowest);
        // No number in the text style, so only the badge can reach that low.
        const QImage image = StatusSquareIcon::image({badge, std::nullopt, std::nullopt, std::nullopt, false}, style,
                                                     black, 22, 4);
        const int pixels = 4;
        int lowestInk = -1;
        const int searchEnd = style == MenuStyle::text ? 12 * pixels : image.height();
        for (int y = 0; y < searchEnd; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 60 && (style == MenuStyle::text || y >= 13 * pixels))
                    lowestInk = y;
        QVERIFY2(lowestInk >= 0, "the badge was drawn");
        QVERIFY2(lowestInk < (lowest + 1) * pixels - 1, qPrintable(QString::number(lowestInk)));
    }
};

QUOTARING_GUI_TEST_MAIN(TestStatusSquareIcon)
#include "tst_statussquareicon.moc"
