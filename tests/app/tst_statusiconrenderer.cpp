#include "statusiconrenderer.h"
#include "colourcheck.h"
#include "testhome.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using StatusIconRenderer::Panel;
using StatusIconRenderer::Segment;

namespace {

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor lightGreen(52, 199, 89), lightOrange(255, 149, 0), lightRed(255, 59, 48);
const QColor darkGreen(48, 209, 88);

// The measures the renderer is built on, in points.
constexpr qreal ringCentreX = 1 + 8.5;
constexpr qreal centreY = 11;
constexpr qreal outerRadius = 7.3;
constexpr qreal innerRadius = 3.1;
constexpr qreal scale = 2; // device pixel ratio of the sampled images

int advance(const QFont &font, const QString &text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return ColourCheck::near(a, b, tolerance);
}

using ColourCheck::describe;

// The colour at a point given in points, from the top-left corner.
QColor sample(const QImage &image, QPointF point)
{
    return image.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

// The point on a ring `degrees` clockwise from its top.
QPointF onRing(qreal radius, qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees);
    return {ringCentreX + radius * std::sin(radians), centreY - radius * std::cos(radians)};
}

// The most opaque colour between two x positions (points): a fully covered pixel of the text.
QColor strongestColour(const QImage &image, qreal fromX, qreal toX)
{
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = int(fromX * scale); x < int(toX * scale) && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > best.alpha())
                best = c;
        }
    }
    return best;
}

Segment segment(const QString &badge, std::optional<double> session, std::optional<double> weekly,
                std::optional<double> shown, bool stale = false)
{
    return Segment{badge, session, weekly, shown, stale};
}

}

class TestStatusIconRenderer : public QObject
{
    Q_OBJECT

private slots:
    void widthsPerStyle_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<QList<Segment>>("segments");
        QTest::addColumn<int>("expected");
        const QFont badge = StatusIconRenderer::badgeFont();
        const QFont value = StatusIconRenderer::valueFont();
        const int bw = advance(badge, "W");
        const int vw = advance(value, "42%");
        const Segment w = segment("W", 42, 10, 42);
        const Segment empty = segment("", std::nullopt, std::nullopt, std::nullopt);

        QTest::newRow("rings and percent") << MenuStyle::ringsAndPercent << QList{w} << 17 + 4 + bw + 3 + vw + 2;
        QTest::newRow("rings") << MenuStyle::rings << QList{w} << 17 + 3 + bw + 2;
        QTest::newRow("compact, three") << MenuStyle::compact << QList{w, w, w} << 61;
        QTest::newRow("text, two") << MenuStyle::text << QList{w, w} << 2 * (bw + 4 + vw) + 10 + 2;
        QTest::newRow("empty badge and absent value: ? and en dash")
            << MenuStyle::ringsAndPercent << QList{empty}
            << 17 + 4 + advance(badge, "?") + 3 + advance(value, "\u2013") + 2;
        QTest::newRow("badge of spaces kept") << MenuStyle::rings << QList{segment("  ", 1, 1, 1)}
                                              << 17 + 3 + advance(badge, "  ") + 2;
    }

    void widthsPerStyle()
    {
        QFETCH(MenuStyle, style);
        QFETCH(QList<Segment>, segments);
        QFETCH(int, expected);
        for (const qreal ratio : {1.0, 2.0, 1.5}) {
            const QImage image = StatusIconRenderer::image(segments, style, Panel{black, ratio});
            QCOMPARE(image.width(), int(std::ceil(expected * ratio)));
            QCOMPARE(image.height(), int(std::ceil(22 * ratio)));
            QCOMPARE(image.text("Description"), QStringLiteral("Claude usage"));
        }
    }

    void valueTexts_data()
    {
        QTest::addColumn<MenuStyle>("style");
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("99.5") << MenuStyle::ringsAndPercent << std::optional(99.5) << std::optional<QString>("100%");
        QTest::newRow("59.49") << MenuStyle::text << std::optional(59.49) << std::optional<QString>("59%");
        QTest::newRow("absent: en dash") << MenuStyle::text << std::optional<double>() << std::optional<QString>("\u2013");
        QTest::newRow("rings: none") << MenuStyle::rings << std::optional(50.0) << std::optional<QString>();
        QTest::newRow("compact: none") << MenuStyle::compact << std::optional(50.0) << std::optional<QString>();
    }

    void valueTexts()
    {
        QFETCH(MenuStyle, style);
        QFETCH(std::optional<double>, shown);
        const QList<StatusIconRenderer::Layout> layouts = StatusIconRenderer::layouts(
            {segment("W", 1, 1, shown)}, style, StatusIconRenderer::badgeFont(), StatusIconRenderer::valueFont());
        QTEST(layouts.first().value, "value");
    }

    void noAccountsGiveTheGaugeSymbol()
    {
        const QImage image = StatusIconRenderer::image({}, MenuStyle::ringsAndPercent, Panel{white, 2});
        QCOMPARE(image.deviceIndependentSize(), QSizeF(18, 18));
        QCOMPARE(image.text("Description"), QStringLiteral("Quotaring"));
        // Drawn in the panel's text colour, like the other icons of the panel.
        QVERIFY(near(strongestColour(image, 0, 18), white));
    }

    void ringColours_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<qreal>("degrees"); // where to look, clockwise from the top
        QTest::addColumn<QColor>("expected");
        const QColor track = withAlpha(black, 0.2);
        QTest::newRow("absent: track only") << std::optional<double>() << 0.0 << track;
        QTest::newRow("0: a dot at the top") << std::optional(0.0) << 0.0 << lightGreen;
        QTest::newRow("0: nothing beside the dot") << std::optional(0.0) << 60.0 << track;
        QTest::newRow("1: the 8 degree minimum") << std::optional(1.0) << 5.0 << lightGreen;
        QTest::newRow("1: no further") << std::optional(1.0) << 60.0 << track;
        QTest::newRow("59.9 green") << std::optional(59.9) << 200.0 << lightGreen;
        QTest::newRow("59.9 open at the end") << std::optional(59.9) << 280.0 << track;
        QTest::newRow("60 orange") << std::optional(60.0) << 100.0 << lightOrange;
        QTest::newRow("84.9 orange") << std::optional(84.9) << 100.0 << lightOrange;
        QTest::newRow("85 red") << std::optional(85.0) << 100.0 << lightRed;
        QTest::newRow("150: a full red circle") << std::optional(150.0) << 350.0 << lightRed;
    }

    void ringColours()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(qreal, degrees);
        QFETCH(QColor, expected);
        const QImage outer = StatusIconRenderer::image({segment("W", value, std::nullopt, 1)}, MenuStyle::compact,
                                                       Panel{black, scale});
        const QColor atOuter = sample(outer, onRing(outerRadius, degrees));
        QVERIFY2(near(atOuter, expected), qPrintable(describe(atOuter)));

        const QImage inner = StatusIconRenderer::image({segment("W", std::nullopt, value, 1)}, MenuStyle::compact,
                                                       Panel{black, scale});
        const QColor atInner = sample(inner, onRing(innerRadius, degrees));
        QVERIFY2(near(atInner, expected), qPrintable(describe(atInner)));
    }

    void valueTextColours_data()
    {
        QTest::addColumn<std::optional<double>>("shown");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("below 60: the label colour") << std::optional(59.9) << false << black;
        QTest::newRow("60 orange") << std::optional(60.0) << false << lightOrange;
        QTest::newRow("85 red") << std::optional(85.0) << false << lightRed;
        QTest::newRow("stale, whatever its size") << std::optional(95.0) << true << withAlpha(black, 0.55);
        QTest::newRow("absent: the dash") << std::optional<double>() << false << withAlpha(black, 0.6);
        QTest::newRow("absent and stale: still the dash") << std::optional<double>() << true << withAlpha(black, 0.6);
    }

    void valueTextColours()
    {
        QFETCH(std::optional<double>, shown);
        QFETCH(bool, stale);
        QFETCH(QColor, expected);
        // The rings stay empty so that only the texts are coloured.
        const Segment s = segment("W", std::nullopt, std::nullopt, shown, stale);
        const QImage image = StatusIconRenderer::image({s}, MenuStyle::ringsAndPercent, Panel{black, scale});
        const int bw = advance(StatusIconRenderer::badgeFont(), "W");
        const qreal valueX = 1 + 17 + 4 + bw + 3;
        const QColor value = strongestColour(image, valueX, valueX + 40);
        QVERIFY2(near(value, expected, 4), qPrintable(describe(value)));
        const QColor badge = strongestColour(image, 1 + 17 + 4, 1 + 17 + 4 + bw);
        QVERIFY2(near(badge, withAlpha(black, 0.72), 4), qPrintable(describe(badge)));
    }

    void followsADarkPanel()
    {
        const Segment s = segment("W", 50, std::nullopt, 42);
        const QImage image = StatusIconRenderer::image({s}, MenuStyle::ringsAndPercent, Panel{white, scale});
        QVERIFY(near(sample(image, onRing(outerRadius, 90)), darkGreen));
        QVERIFY(near(sample(image, onRing(innerRadius, 90)), withAlpha(white, 0.2)));
        const int bw = advance(StatusIconRenderer::badgeFont(), "W");
        const qreal valueX = 1 + 17 + 4 + bw + 3;
        QVERIFY(near(strongestColour(image, valueX, valueX + 40), white, 4));
    }

    void textStyleDrawsNoRings()
    {
        const Segment s = segment("W", 100, 100, 42);
        const QImage image = StatusIconRenderer::image({s}, MenuStyle::text, Panel{black, scale});
        // The badge starts where a ring would be; the ring's lower half is empty.
        QCOMPARE(sample(image, onRing(outerRadius, 180)).alpha(), 0);
        QVERIFY(strongestColour(image, 1, 1 + advance(StatusIconRenderer::badgeFont(), "W")).alpha() > 0);
    }

    // Screenshots of every style on a light and a dark panel, for the docs:
    // QUOTARING_SCREENSHOT_DIR=docs ./tests/app_tst_statusiconrenderer writeScreenshots
    void writeScreenshots()
    {
        const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set QUOTARING_SCREENSHOT_DIR to write the screenshots");
        const QList<Segment> accounts{
            segment("W", 42, 18, 42),
            segment("P", 67, 81, 67),
            segment("OSS", 91, 96, 91, true),
        };
        struct Look {
            const char *name;
            QColor panel, label;
        };
        for (const Look &look : {Look{"light", QColor(236, 236, 238), QColor(29, 29, 31)},
                                 Look{"dark", QColor(36, 36, 38), QColor(245, 245, 247)}}) {
            for (const MenuStyle style : MenuChoices::allStyles()) {
                constexpr qreal ratio = 3;
                constexpr int padding = 12;
                constexpr int panelHeight = 30;
                const QImage icon = StatusIconRenderer::image(accounts, style, Panel{look.label, ratio});
                const QSizeF size = icon.deviceIndependentSize();
                QImage shot(QSize(int((size.width() + 2 * padding) * ratio), int(panelHeight * ratio)),
                            QImage::Format_ARGB32_Premultiplied);
                shot.setDevicePixelRatio(ratio);
                shot.fill(look.panel);
                QPainter painter(&shot);
                painter.drawImage(QPointF(padding, (panelHeight - size.height()) / 2), icon);
                painter.end();
                const QString path = QDir(folder).filePath(
                    QStringLiteral("menubar-%1-%2.png").arg(MenuChoices::rawValue(style), look.name));
                QVERIFY2(shot.save(path), qPrintable(path));
            }
        }
    }
};

QUOTARING_GUI_TEST_MAIN(TestStatusIconRenderer)
#include "tst_statusiconrenderer.moc"
