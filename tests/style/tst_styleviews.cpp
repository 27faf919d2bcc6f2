#include "colours.h"
#include "paintedshapes.h"
#include "softbuttonstyle.h"
#include "tabulardigits.h"
#include "testhome.h"
#include "theme.h"
#include "usagesectionmodel.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

class TestStyleViews : public QObject
{
    Q_OBJECT

    // Creates the QML text as a root item; fails the test on any warning or error.
    std::unique_ptr<QQuickItem> load(const QByteArray &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Quotaring\n" + qml, QUrl("qrc:/test.qml"));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(object.release()));
    }

    static QQuickItem *child(QObject *root, const QString &name)
    {
        return root->findChild<QQuickItem *>(name);
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        connect(&m_engine, &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                QFAIL(qPrintable(warning.toString()));
        });
    }

    void badgeFontSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("one letter") << "W" << 11.76;
        QTest::newRow("two letters") << "WK" << 11.76;
        QTest::newRow("three letters") << "OSS" << 8.96;
        QTest::newRow("empty, drawn as ?") << "" << 11.76;
        // Two characters as seen, though four UTF-16 units.
        QTest::newRow("two emoji") << QString::fromUcs4(U"\U0001F600\U0001F680") << 11.76;
    }

    void badgeFontSize()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Theme().badgeFontSize(text, 28), expected);
    }

    void usageBarFill_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero: track only") << 0.0 << 0.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("tiny: a round dot") << 0.001 << 6.0;
        QTest::newRow("half") << 0.5 << 100.0;
        QTest::newRow("over full") << 1.5 << 200.0;
    }

    void usageBarFill()
    {
        QFETCH(double, fraction);
        QFETCH(double, expected);
        QCOMPARE(Theme().usageBarFillWidth(fraction, 200, 6), expected);
    }

    void softButtonLook_data()
    {
        QTest::addColumn<bool>("prominent");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<double>("overlayOpacity");
        QTest::addColumn<double>("opacity");
        // A prominent fill is the tint made deep enough for its white label.
        const QColor tint = fillUnderWhite(statusRed());
        const QColor plain = faded(primaryLabel(), 0.07);
        const QColor plainHovered = faded(primaryLabel(), 0.12);
        QTest::newRow("prominent") << true << false << false << true << tint << QColor(Qt::white) << 0.0 << 1.0;
        QTest::newRow("prominent hovered") << true << true << false << true << tint << QColor(Qt::white) << 0.12 << 1.0;
        QTest::newRow("plain") << false << false << false << true << plain << primaryLabel() << 0.0 << 1.0;
        QTest::newRow("plain hovered") << false << true << false << true << plainHovered << primaryLabel() << 0.0 << 1.0;
        QTest::newRow("pressed") << false << true << true << true << plainHovered << primaryLabel() << 0.0 << 0.7;
        QTest::newRow("disabled") << true << false << false << false << tint << QColor(Qt::white) << 0.0 << 0.45;
        QTest::newRow("disabled and pressed") << false << false << true << false << plain << primaryLabel() << 0.0 << 0.45;
    }

    void softButtonLook()
    {
        QFETCH(bool, prominent);
        QFETCH(bool, hovering);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        SoftButtonStyle style;
        style.setTint(statusRed());
        style.setProminent(prominent);
        style.setHovering(hovering);
        style.setPressed(pressed);
        style.setEnabled(enabled);
        QTEST(style.fill(), "fill");
        QTEST(style.foreground(), "foreground");
        QFETCH(double, overlayOpacity);
        QCOMPARE(style.overlay().rgb(), QColor(Qt::white).rgb());
        QVERIFY(qAbs(style.overlay().alphaF() - overlayOpacity) < 0.01);
        QTEST(style.opacity(), "opacity");
    }

    void tabularDigits()
    {
        QVERIFY(hasTabularDigits(QFont("DejaVu Sans")));
        const QFont base("DejaVu Sans");
        QCOMPARE(tabularDigitFamily(base, {"DejaVu Sans Mono"}), QStringLiteral("DejaVu Sans"));
        // A base with proportional digits gives way to the first installed candidate with tabular ones.
        const auto onlyMono = [](const QFont &font) { return QFontInfo(font).family() == "DejaVu Sans Mono"; };
        QCOMPARE(tabularDigitFamily(base, {"No Such Family", "DejaVu Sans Mono"}, onlyMono),
                 QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(tabularDigitFamily(base, {"No Such Family"}, onlyMono), QStringLiteral("DejaVu Sans"));
    }

    void everyComponentLoads_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("SectionTitle") << QByteArray("SectionTitle { text: 'Accounts' }");
        QTest::newRow("SoftButton") << QByteArray("SoftButton { text: 'Add Folder…'; symbol: 'plus' }");
        QTest::newRow("CardBackground") << QByteArray("CardBackground { tint: Theme.accent; Text { text: 'x' } }");
        QTest::newRow("BadgeView") << QByteArray("BadgeView { text: 'W'; color: Theme.accountPalette[0] }");
        QTest::newRow("Pill") << QByteArray("Pill { text: 'Max'; icon: 'sparkle' }");
        QTest::newRow("AppMark") << QByteArray("AppMark { size: 48 }");
        QTest::newRow("UsageBar") << QByteArray("UsageBar { width: 200; fraction: 0.5 }");
        QTest::newRow("UsageSection") << QByteArray("UsageSection { usage: UsageSectionModel { title: 'Session' } }");
        QTest::newRow("SymbolIcon") << QByteArray("SymbolIcon { name: 'folder.fill' }");
    }

    void everyComponentLoads()
    {
        QFETCH(QByteArray, qml);
        const auto item = load(qml);
        QVERIFY(item);
        QVERIFY(item->implicitWidth() > 0 || item->width() > 0);
    }

    // Shown each time the item comes into view: its window shown, or the
    // item itself (or a parent) made visible again; never while either hides it.
    void whenShownFollowsTheItemAndItsWindow()
    {
        const std::unique_ptr<QQuickItem> root(load("Item {\n"
                                                     "  id: root\n"
                                                     "  property int shownCount: 0\n"
                                                     "  Item { id: page; objectName: 'page'; Item { id: inner } }\n"
                                                     "  WhenShown { item: inner; onShown: root.shownCount++ }\n"
                                                     "}\n"));
        QVERIFY(root);
        QQuickItem *page = child(root.get(), QStringLiteral("page"));
        QQuickWindow window;
        root->setParentItem(window.contentItem());
        const auto shown = [&] { return root->property("shownCount").toInt(); };
        QCOMPARE(shown(), 0);

        window.show();
        QTRY_COMPARE(shown(), 1);
        page->setVisible(false);
        page->setVisible(true);
        QCOMPARE(shown(), 2);

        page->setVisible(false);
        window.hide();
        window.show();
        QCOMPARE(shown(), 2);
        page->setVisible(true);
        QCOMPARE(shown(), 3);
        window.hide();
        window.show();
        QCOMPARE(shown(), 4);
    }

    void badgeShowsQuestionMarkAndScalesItsLetters()
    {
        const auto badge = load("BadgeView { size: 28 }");
        QVERIFY(badge);
        auto *text = child(badge.get(), "letters");
        QCOMPARE(text->property("text").toString(), QStringLiteral("?"));
        QCOMPARE(text->property("font").value<QFont>().pointSizeF(), Theme().fontPoints(11.76));

        badge->setProperty("text", "OSS");
        QCOMPARE(text->property("text").toString(), QStringLiteral("OSS"));
        QCOMPARE(text->property("font").value<QFont>().pointSizeF(), Theme().fontPoints(8.96));
    }

    void softButtonFollowsItsState()
    {
        const auto button = load("SoftButton { text: 'Done'; prominent: true; tint: Theme.statusGreen }");
        QVERIFY(button);
        const auto background = button->property("background").value<QQuickItem *>();
        QCOMPARE(background->property("color").value<QColor>(), fillUnderWhite(statusGreen()));
        QCOMPARE(button->opacity(), 1.0);
        button->setEnabled(false);
        QCOMPARE(button->opacity(), 0.45);
    }

    void usageBarFillFollowsItsFraction()
    {
        const auto bar = load("UsageBar { width: 200; fraction: 0.001 }");
        QVERIFY(bar);
        auto *fill = child(bar.get(), "fill");
        QCOMPARE(fill->width(), 6.0);
        QVERIFY(fill->isVisible());

        const auto empty = load("UsageBar { width: 200; fraction: 0 }");
        QVERIFY(!child(empty.get(), "fill")->isVisible());
    }

    void usageSectionBindsToItsModel()
    {
        UsageSectionModel usage;
        usage.setTitle("Session");
        usage.setWindow(UsageWindow{59.6, std::nullopt});
        const auto section = load("UsageSection {}", {{"usage", QVariant::fromValue(&usage)}});
        QVERIFY(section);
        // Shown only while its window is.
        QVERIFY(!usage.shown());
        QQuickWindow window;
        section->setParentItem(window.contentItem());
        window.show();
        QTRY_VERIFY(usage.shown());
        window.hide();
        QTRY_VERIFY(!usage.shown());
        window.show();
        QTRY_VERIFY(usage.shown());
        QCOMPARE(child(section.get(), "usedText")->property("text").toString(), QStringLiteral("60% Used"));
        QVERIFY(!child(section.get(), "resetText")->isVisible());

        usage.setWindow(std::nullopt);
        QCOMPARE(child(section.get(), "usedText")->property("text").toString(),
                 QStringLiteral("No data for this limit"));

        section->setVisible(false);
        QVERIFY(!usage.shown());
    }

    void gradientShapePaintsFillBorderAndShadow()
    {
        GradientShape shape;
        shape.setSize(QSizeF(48, 48));
        shape.setRadius(6);
        shape.setStartColor(Qt::red);
        shape.setEndColor(Qt::blue);
        shape.setBorderWidth(1);
        shape.setBorderColor(Qt::green);
        shape.setShadowColor(Qt::black);
        shape.setShadowRadius(3);
        shape.setShadowOffset(QPointF(0, 1));
        QCOMPARE(shape.shadowMargin(), 4.0);

        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        shape.paint(&painter);
        painter.end();

        // The shape is inset by the margin; the gradient runs top-leading to bottom-trailing.
        const QColor nearStart = image.pixelColor(9, 9);
        const QColor nearEnd = image.pixelColor(38, 38);
        QVERIFY(nearStart.red() > 200 && nearStart.blue() < 60);
        QVERIFY(nearEnd.blue() > 200 && nearEnd.red() < 60);
        QCOMPARE(image.pixelColor(24, 4), QColor(Qt::green));
        // Beneath the shape a soft shadow, darker near it than further out.
        const QColor close = image.pixelColor(24, 45);
        const QColor far = image.pixelColor(24, 47);
        QVERIFY(close.alpha() > far.alpha());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void arcShapeStrokesClockwiseFromTheTop()
    {
        ArcShape arc;
        arc.setDiameter(40);
        arc.setLineWidth(4);
        arc.setFraction(0.72);
        arc.setColor(Qt::white);
        QCOMPARE(arc.implicitWidth(), 44.0);
        arc.setSize(QSizeF(44, 44));

        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        arc.paint(&painter);
        painter.end();

        QCOMPARE(image.pixelColor(24, 2).alpha(), 255); // top, just after the start
        QCOMPARE(image.pixelColor(42, 22).alpha(), 255); // a quarter on: right
        QCOMPARE(image.pixelColor(22, 42).alpha(), 255); // half: bottom
        QCOMPARE(image.pixelColor(2, 22).alpha(), 0);    // three quarters: past the end
    }

private:
    QQmlEngine m_engine;
};

QUOTARING_GUI_TEST_MAIN(TestStyleViews)
#include "tst_styleviews.moc"
