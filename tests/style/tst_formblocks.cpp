#include "quickpage.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

// The form blocks in a shown window: what they select, report and measure.
// With QUOTARING_SCREENSHOTS=<folder> the picture of all four together.
class TestFormBlocks : public QObject, QuickPage
{
    Q_OBJECT


    bool show(const QByteArray &qml)
    {
        return QuickPage::show("import QtQuick\nimport QtQuick.Layouts\nimport Quotaring\n" + qml, {},
                               QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    }

    static QByteArray segments(const QByteArray &selection, const QByteArray &size = "width: 380")
    {
        return "FlexSegments { " + size + "; options: ['ringsAndPercent', 'rings', 'text', 'compact'];"
               " title: option => ({ringsAndPercent: 'Rings + %', rings: 'Rings', text: 'Text', compact: 'Compact'})[option];"
               " selection: " + selection + " }";
    }

public:
    TestFormBlocks()
        : QuickPage(Lookup::visualTree)
    {
    }

private slots:
    void init()
    {
        startEngine();
    }

    void cleanup()
    {
        closePage();
    }

    void segmentsShowTheSelection_data()
    {
        QTest::addColumn<QByteArray>("selection");
        QTest::addColumn<int>("selected");
        QTest::newRow("first") << QByteArray("'ringsAndPercent'") << 0;
        QTest::newRow("last") << QByteArray("'compact'") << 3;
        QTest::newRow("not among the options") << QByteArray("'bars'") << -1;
        QTest::newRow("nothing") << QByteArray("undefined") << -1;
    }

    void segmentsShowTheSelection()
    {
        QFETCH(QByteArray, selection);
        QFETCH(int, selected);
        QVERIFY(show(segments(selection)));
        const QList<QQuickItem *> buttons = all("segment");
        QCOMPARE(buttons.size(), 4);
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->property("selected").toBool(), i == selected);
            const QQuickItem *title = buttons[i]->findChild<QQuickItem *>("segmentTitle");
            QCOMPARE(title->property("font").value<QFont>().weight() == QFont::DemiBold, i == selected);
        }
        QCOMPARE(all("segmentTitle").first()->property("text").toString(), QStringLiteral("Rings + %"));
    }

    // A click reports its option, also when it is the one selected; the
    // highlight waits for the caller's new selection.
    void aClickReportsTheOption_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("reported");
        QTest::newRow("another segment") << 2 << "text";
        QTest::newRow("the selected segment") << 1 << "rings";
    }

    void aClickReportsTheOption()
    {
        QFETCH(int, clicked);
        QFETCH(QString, reported);
        QVERIFY(show(segments("'rings'")));
        QSignalSpy chosen(root(), SIGNAL(chosen(QVariant)));
        click(all("segment").at(clicked));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), reported);
        QVERIFY(all("segment").at(1)->property("selected").toBool());
    }

    // A toggle shows the value its owner binds and only reports a click, so
    // the owner can show the state it reads back.
    void toggleClicks_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void toggleClicks()
    {
        QFETCH(bool, checked);
        QVERIFY(show("CheckToggle { width: 300; text: 'Launch at login'; checked: " + QByteArray(checked ? "true" : "false")
                     + " }"));
        QSignalSpy clicks(root(), SIGNAL(clicked()));
        QSignalSpy toggled(root(), SIGNAL(toggled()));
        click(root());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(root()->property("checked").toBool(), checked);
    }

    void segmentsShareTheWidthAndTruncateLongTitles()
    {
        QVERIFY(show("FlexSegments { width: 160; options: ['A', 'A much longer title than fits'] }"));
        const QList<QQuickItem *> buttons = all("segment");
        QCOMPARE(buttons[0]->width(), buttons[1]->width());
        QVERIFY(buttons[0]->height() >= 22);
        const QList<QQuickItem *> titles = all("segmentTitle");
        QVERIFY(!titles[0]->property("truncated").toBool());
        QVERIFY(titles[1]->property("truncated").toBool());
        QVERIFY(titles[1]->property("contentWidth").toReal() <= titles[1]->width());
    }

    void sectionBoxCardKeepsItsInsets_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qreal>("cardHeight");
        QTest::newRow("empty") << QByteArray() << 22.0;
        QTest::newRow("one row of 30") << QByteArray("Item { implicitHeight: 30 }") << 52.0;
        QTest::newRow("two rows, spaced 9") << QByteArray("Item { implicitHeight: 30 } Item { implicitHeight: 20 }") << 81.0;
    }

    void sectionBoxCardKeepsItsInsets()
    {
        QFETCH(QByteArray, content);
        QFETCH(qreal, cardHeight);
        QVERIFY(show("SectionBox { width: 300; title: 'General'; " + content + " }"));
        QCOMPARE(item("sectionCard")->height(), cardHeight);
        QCOMPARE(item("sectionCard")->width(), 300.0);
        QCOMPARE(item("sectionTitle")->property("text").toString(), QStringLiteral("General"));
        QCOMPARE(item("sectionTitle")->x(), 2.0);
    }

    void headerCentresTheTitleAndGoesBack()
    {
        QVERIFY(show("ScreenHeader { width: 360; title: 'Settings' }"));
        QQuickItem *title = item("screenTitle");
        QVERIFY(qAbs(title->x() + title->width() / 2 - 180) <= 0.5);
        QQuickItem *back = item("backButton");
        QCOMPARE(back->x(), 0.0);
        QSignalSpy backs(root(), SIGNAL(back()));
        click(back);
        QCOMPARE(backs.size(), 1);
    }

    // Unfocused, a text field shows its value from its first letter, and a
    // value wider than the field ends in an ellipsis, never in part of a
    // letter; while it is edited it scrolls to the cursor as usual.
    void anUnfocusedFieldShowsTheStartOfItsValue_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("value");
        const QString longValue = "Platform Reliability Team, Shared Account No. 07";
        for (const char *field : {"RoundedTextField", "AccountEditorTextField"}) {
            QTest::addRow("%s, long value", field) << QByteArray(field) << longValue;
            QTest::addRow("%s, short value", field) << QByteArray(field) << "Work";
        }
    }

    void anUnfocusedFieldShowsTheStartOfItsValue()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, value);
        QVERIFY(show("Column { padding: 6; spacing: 6\n"
                     " " + field + " { objectName: 'field'; width: 160; text: '" + value.toUtf8() + "' }\n"
                     " RoundedTextField { objectName: 'other'; width: 160 } }"));
        QQuickItem *input = item("field");
        QQuickItem *shown = all("fieldValue", input).value(0);
        QVERIFY(shown);
        const qreal padding = input->property("leftPadding").toReal();
        // Where the first letter starts in the field's text area.
        const auto firstLetter = [&] {
            QRectF rect;
            QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, 0));
            return rect.x();
        };
        const bool overflows = input->property("contentWidth").toReal() > input->width() - 2 * padding;
        QCOMPARE(overflows, value.size() > 10);
        const auto checkStart = [&] {
            QCOMPARE(firstLetter(), 0.0);
            QCOMPARE(shown->isVisible(), overflows);
            if (overflows) {
                QVERIFY(shown->property("truncated").toBool());
                const QRectF field = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
                const QRectF ink = QuickPage::ink(shown);
                QVERIFY2(ink.left() >= field.left() + padding - 1 && ink.right() <= field.right() - padding + 1,
                         qPrintable(QString("%1 to %2").arg(ink.left()).arg(ink.right())));
            }
        };
        checkStart();

        click(input);
        QVERIFY(input->hasActiveFocus());
        QVERIFY(!shown->isVisible());
        QTest::keyClick(window(), Qt::Key_End);
        QTest::keyClick(window(), Qt::Key_X);
        if (overflows)
            QVERIFY(firstLetter() < 0);

        click(item("other"));
        QVERIFY(!input->hasActiveFocus());
        checkStart();
    }

    void picture()
    {
        if (qEnvironmentVariableIsEmpty("QUOTARING_SCREENSHOTS"))
            QSKIP("set QUOTARING_SCREENSHOTS to write the picture");
        QVERIFY(show("ColumnLayout { width: 392; spacing: 14;"
                     " ScreenHeader { Layout.fillWidth: true; Layout.margins: 14; Layout.bottomMargin: 0; title: 'Settings' }"
                     " SectionBox { Layout.fillWidth: true; Layout.leftMargin: 14; Layout.rightMargin: 14; title: 'Menu bar';"
                     "   LabeledField { Layout.fillWidth: true; label: 'Style';"
                     "     " + segments("'ringsAndPercent'", "Layout.fillWidth: true") + " }"
                     "   Text { text: 'Shown next to the clock.'; color: Theme.secondary; font.pointSize: Theme.fontPoints(10.5) } }"
                     " SectionBox { Layout.fillWidth: true; Layout.leftMargin: 14; Layout.rightMargin: 14; Layout.bottomMargin: 14; title: 'Empty' } }"));
        QuickPage::picture("form-blocks");
    }
};

QUOTARING_GUI_TEST_MAIN(TestFormBlocks)
#include "tst_formblocks.moc"
