#include "quickpage.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

// The shared controls as a keyboard and a screen reader reach them: the role,
// name and state each shows, its Press action, Space and Return doing what a
// click does, the focus frame, and the pull-down menu driven by keys. With
// QUOTARING_SCREENSHOTS=<folder> the picture of a focused control.
class TestAccessibleControls : public QObject, QuickPage
{
    Q_OBJECT

    bool show(const QByteArray &qml)
    {
        return QuickPage::show("import QtQuick\nimport QtQuick.Layouts\nimport Quotaring\n" + qml, {},
                               QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    }

    static QAccessibleInterface *accessible(QQuickItem *target)
    {
        return QAccessible::queryAccessibleInterface(target);
    }

    void focusByKeyboard(QQuickItem *target)
    {
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasActiveFocus());
    }

public:
    TestAccessibleControls()
        : QuickPage(Lookup::visualTree)
    {
    }

private slots:
    void initTestCase()
    {
        // As with a screen reader listening: Qt Quick's controls set their roles only then.
        QAccessible::setActive(true);
    }

    void init()
    {
        startEngine();
    }

    void cleanup()
    {
        closePage();
    }

    void eachControlHasItsRoleNameAndState_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("checked");
        const int none = -1;
        QTest::newRow("soft button") << QByteArray("SoftButton { text: 'Claude Code'; symbol: 'terminal' }") << ""
                                     << int(QAccessible::Button) << "Claude Code" << none;
        QTest::newRow("push button") << QByteArray("PushButton { text: 'Cancel' }") << "" << int(QAccessible::Button)
                                     << "Cancel" << none;
        QTest::newRow("toggle, off") << QByteArray("CheckToggle { width: 200; text: 'Launch at login' }") << ""
                                     << int(QAccessible::CheckBox) << "Launch at login" << 0;
        QTest::newRow("toggle, on") << QByteArray("CheckToggle { width: 200; text: 'Launch at login'; checked: true }")
                                    << "" << int(QAccessible::CheckBox) << "Launch at login" << 1;
        QTest::newRow("segment, chosen") << QByteArray("FlexSegments { width: 200; options: ['A', 'B']; selection: 'A' }")
                                         << "segment" << int(QAccessible::RadioButton) << "A" << 1;
        QTest::newRow("segmented control")
            << QByteArray("FlexSegments { width: 200; label: 'Style'; options: ['A', 'B']; selection: 'A' }") << ""
            << int(QAccessible::Grouping) << "Style" << none;
        QTest::newRow("menu item") << QByteArray("PullDownMenuItem { modelData: ({title: 'Open Folder'}) }") << ""
                                   << int(QAccessible::MenuItem) << "Open Folder" << none;
        QTest::newRow("menu choice, current")
            << QByteArray("PullDownMenuItem { checkColumn: true; modelData: ({title: 'Work', checked: true}) }") << ""
            << int(QAccessible::MenuItem) << "Work" << 1;
        QTest::newRow("menu choice, another")
            << QByteArray("PullDownMenuItem { checkColumn: true; modelData: ({title: 'Club'}) }") << ""
            << int(QAccessible::MenuItem) << "Club" << 0;
        QTest::newRow("section title") << QByteArray("SectionTitle { text: 'General' }") << ""
                                       << int(QAccessible::Heading) << "General" << none;
        QTest::newRow("screen title") << QByteArray("ScreenHeader { width: 300; title: 'Settings' }") << "screenTitle"
                                      << int(QAccessible::Heading) << "Settings" << none;
        QTest::newRow("help text") << QByteArray("HelpText { width: 200; text: 'Updated just now' }") << ""
                                   << int(QAccessible::StaticText) << "Updated just now" << none;
        QTest::newRow("pill") << QByteArray("Pill { text: 'Max' }") << "" << int(QAccessible::StaticText) << "Max"
                              << none;
    }

    void eachControlHasItsRoleNameAndState()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, itemName);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(int, checked);
        QVERIFY(show(qml));
        QAccessibleInterface *control = accessible(itemName.isEmpty() ? root() : all(itemName).first());
        QVERIFY(control);
        QCOMPARE(int(control->role()), role);
        QCOMPARE(control->text(QAccessible::Name), name);
        if (checked != -1)
            QCOMPARE(bool(control->state().checked), bool(checked));
    }

    void segmentsShowOnlyTheSelectionAsChecked()
    {
        QVERIFY(show("FlexSegments { width: 300; options: ['rings', 'text', 'compact']; selection: 'text' }"));
        const QList<QQuickItem *> segments = all("segment");
        QCOMPARE(segments.size(), 3);
        for (int i = 0; i < segments.size(); ++i)
            QCOMPARE(bool(accessible(segments[i])->state().checked), i == 1);
    }

    // As in a radio group, the arrow keys, Home and End move along the
    // segments and choose the one they reach.
    void arrowsMoveAndChooseAlongTheSegments_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("Right at the last: the first") << 2 << int(Qt::Key_Right) << 0;
        QTest::newRow("Left") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("Up at the first: the last") << 0 << int(Qt::Key_Up) << 2;
        QTest::newRow("Home") << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << 2;
    }

    void arrowsMoveAndChooseAlongTheSegments()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QVERIFY(show("FlexSegments { width: 300; options: ['rings', 'text', 'compact']; selection: options[" +
                     QByteArray::number(from) + "]\n onChosen: option => selection = option }"));
        const QList<QQuickItem *> segments = all("segment");
        focusByKeyboard(segments[from]);
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_VERIFY(segments[to]->hasActiveFocus());
        QVERIFY(segments[to]->property("visualFocus").toBool());
        QCOMPARE(root()->property("selection").toString(), segments[to]->property("text").toString());
        for (int i = 0; i < segments.size(); ++i)
            QCOMPARE(bool(accessible(segments[i])->state().checked), i == to);
    }

    // Tab and keys with a modifier are not the segments' own.
    void otherKeysLeaveTheSegments()
    {
        QVERIFY(show("Column { FlexSegments { id: flex; width: 300; options: ['A', 'B']; selection: 'A'\n"
                     "  onChosen: option => selection = option }\n"
                     " PushButton { objectName: 'after'; text: 'After' } }"));
        QQuickItem *flex = root()->childItems().first();
        focusByKeyboard(all("segment").first());
        QTest::keyClick(window(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(flex->property("selection").toString(), "A");
        QVERIFY(all("segment").first()->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(all("segment").last()->hasActiveFocus());
        QCOMPARE(flex->property("selection").toString(), "A");
    }

    // A click, a screen reader's action, Space and Return all report one click;
    // a toggle keeps the state its owner binds.
    void everyWayOfPressingClicks_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("press");
        const QByteArray clicked = SIGNAL(clicked());
        const QByteArray chosen = SIGNAL(chosen(QVariant));
        const QList<std::tuple<const char *, QByteArray, QString, QByteArray>> controls = {
            {"soft button", "SoftButton { text: 'Settings' }", "", clicked},
            {"push button", "PushButton { text: 'Save' }", "", clicked},
            {"toggle", "CheckToggle { width: 200; text: 'Weekdays only' }", "", clicked},
            {"menu item", "PullDownMenuItem { modelData: ({title: 'Copy Path'}) }", "", clicked},
            {"segment", "FlexSegments { width: 200; options: ['A', 'B']; selection: 'B' }", "segment", chosen},
        };
        for (const auto &[title, qml, itemName, signal] : controls) {
            for (const QString press : {"Press action", "Space", "Return", "Enter"})
                QTest::addRow("%s, %s", title, qPrintable(press)) << qml << itemName << signal << press;
        }
        QTest::newRow("toggle, Toggle action") << QByteArray("CheckToggle { width: 200; text: 'Weekdays only' }") << ""
                                               << clicked << "Toggle action";
    }

    void everyWayOfPressingClicks()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, itemName);
        QFETCH(QByteArray, signal);
        QFETCH(QString, press);
        QVERIFY(show(qml));
        QQuickItem *control = itemName.isEmpty() ? root() : all(itemName).first();
        QSignalSpy clicks(root(), signal.constData());
        const bool checked = control->property("checked").toBool();
        if (press.endsWith("action")) {
            QAccessibleActionInterface *actions = accessible(control)->actionInterface();
            QVERIFY(actions);
            const QString action = press.startsWith("Toggle") ? QAccessibleActionInterface::toggleAction()
                                                              : QAccessibleActionInterface::pressAction();
            QVERIFY(actions->actionNames().contains(action));
            actions->doAction(action);
        } else {
            focusByKeyboard(control);
            const Qt::Key key = press == "Space" ? Qt::Key_Space : press == "Return" ? Qt::Key_Return : Qt::Key_Enter;
            QTest::keyClick(window(), key);
        }
        QTRY_COMPARE(clicks.size(), 1);
        QCOMPARE(control->property("checked").toBool(), checked);
    }

    // Return is the screen's default action only while no button has the focus.
    void aFocusedButtonTakesReturn_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<int>("saves");
        QTest::newRow("Cancel") << "cancel" << 1 << 0;
        QTest::newRow("a toggle") << "toggle" << 0 << 0;
        QTest::newRow("a text field") << "field" << 0 << 1;
    }

    void aFocusedButtonTakesReturn()
    {
        QFETCH(QString, focused);
        QFETCH(int, cancels);
        QFETCH(int, saves);
        QVERIFY(show("ColumnLayout { id: page; width: 300; property int saves: 0; property int cancels: 0\n"
                     " Shortcut { sequences: ['Return', 'Enter']; onActivated: page.saves++ }\n"
                     " RoundedTextField { objectName: 'field' }\n"
                     " CheckToggle { objectName: 'toggle'; text: 'Weekdays only' }\n"
                     " PushButton { objectName: 'cancel'; text: 'Cancel'; onClicked: page.cancels++ } }"));
        focusByKeyboard(item(focused));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(root()->property("saves").toInt() + root()->property("cancels").toInt(), cancels + saves);
        QCOMPARE(root()->property("cancels").toInt(), cancels);
        QCOMPARE(root()->property("saves").toInt(), saves);
    }

    // The frame shows focus that came from the keyboard, not from a click.
    void theFocusFrameShowsKeyboardFocusOnly_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("itemName");
        QTest::newRow("soft button") << QByteArray("SoftButton { text: 'Claude Code' }") << "";
        QTest::newRow("push button") << QByteArray("PushButton { text: 'Cancel' }") << "";
        QTest::newRow("toggle") << QByteArray("CheckToggle { width: 200; text: 'Weekdays only' }") << "";
        QTest::newRow("segment") << QByteArray("FlexSegments { width: 200; options: ['A', 'B'] }") << "segment";
    }

    void theFocusFrameShowsKeyboardFocusOnly()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, itemName);
        QVERIFY(show("Column { padding: 6; " + qml + " }"));
        QQuickItem *control = itemName.isEmpty() ? root()->childItems().first() : all(itemName).first();
        QQuickItem *ring = all("focusFrame", control).first();
        QVERIFY(!ring->isVisible());
        click(control);
        QVERIFY(control->hasActiveFocus());
        QVERIFY(!ring->isVisible());
        control->setFocus(false);
        focusByKeyboard(control);
        QVERIFY(ring->isVisible());
    }

    // Opened from the keyboard, the menu focuses its checked item; the arrow
    // keys skip dividers, Return chooses, Escape closes, and the focus goes
    // back to the button.
    void theMenuWorksByKeyboard()
    {
        QVERIFY(show("Item { width: 300; height: 240\n"
                     " PushButton { objectName: 'opener'; text: 'Account'; onClicked: menu.show(this) }\n"
                     " PullDownMenu { id: menu; objectName: 'menu'; title: 'Account'; area: parent; checkable: true\n"
                     "  items: [{title: 'Personal'}, {divider: true}, {title: 'Work', checked: true}, {title: 'Club'}] } }"));
        QQuickItem *opener = item("opener");
        QObject *menu = root()->findChild<QObject *>("menu");
        QSignalSpy chosen(menu, SIGNAL(chosen(int)));
        const auto focusedTitle = [this] {
            QQuickItem *focused = window()->activeFocusItem();
            return focused ? focused->property("text").toString() : QString();
        };

        focusByKeyboard(opener);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTRY_COMPARE(focusedTitle(), QStringLiteral("Work"));
        // Screen readers hear its title.
        QAccessibleInterface *popup = accessible(menu->property("contentItem").value<QQuickItem *>()->parentItem());
        QCOMPARE(popup->role(), QAccessible::Dialog);
        QCOMPARE(popup->text(QAccessible::Name), "Account");
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(focusedTitle(), QStringLiteral("Club"));
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(focusedTitle(), QStringLiteral("Club"));
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(focusedTitle(), QStringLiteral("Personal"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 0);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_VERIFY(opener->hasActiveFocus());

        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(chosen.size(), 1);
        QTRY_VERIFY(opener->hasActiveFocus());
    }

    // Opened by the pointer, a menu of choices starts on the checked one,
    // highlighted; a menu of actions on its first item, not highlighted.
    void aClickedMenuStartsOnItsCurrentItem_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QString>("focused");
        QTest::newRow("choices") << true << "Work";
        QTest::newRow("actions") << false << "Personal";
    }

    void aClickedMenuStartsOnItsCurrentItem()
    {
        QFETCH(bool, checkable);
        QFETCH(QString, focused);
        QVERIFY(show("Item { width: 300; height: 240\n"
                     " PushButton { objectName: 'opener'; text: 'Account'; onClicked: menu.show(this) }\n"
                     " PullDownMenu { id: menu; objectName: 'menu'; area: parent; checkable: " +
                     QByteArray(checkable ? "true" : "false") +
                     "\n  items: [{title: 'Personal'}, {title: 'Work', checked: checkable}] } }"));
        click(item("opener"));
        QObject *menu = root()->findChild<QObject *>("menu");
        QTRY_VERIFY(menu->property("opened").toBool());
        QTRY_VERIFY(window()->activeFocusItem());
        QQuickItem *entry = window()->activeFocusItem();
        QCOMPARE(entry->property("text").toString(), focused);
        QCOMPARE(entry->property("visualFocus").toBool(), checkable);
        QCOMPARE(entry->property("lit").toBool(), checkable);

        // The pointer on another item takes the highlight, never a second
        // one beside it; the keyboard stays where it was.
        QQuickItem *other = nullptr;
        for (QQuickItem *candidate : all("menuItem", menu->property("contentItem").value<QQuickItem *>()))
            other = candidate != entry ? candidate : other;
        QVERIFY(other);
        QTest::mouseMove(window(), other->mapToScene(QPointF(other->width() / 2, other->height() / 2)).toPoint());
        QTRY_VERIFY(other->property("lit").toBool());
        QVERIFY(!entry->property("lit").toBool());
        QVERIFY(entry->hasActiveFocus());
        QTest::mouseMove(window(), QPoint(int(root()->width()) - 2, int(root()->height()) - 2));
        QTRY_VERIFY(!other->property("lit").toBool());
        QCOMPARE(entry->property("lit").toBool(), checkable);
    }

    // A scrolling screen shows the control that gets the focus, whole.
    void aScrollFollowsTheFocus()
    {
        QVERIFY(show("CappedScroll { width: 200; maxHeight: 120\n"
                     " Column { spacing: 10; Repeater { model: 12; PushButton { objectName: 'row' + index; text: 'Row ' + index } } } }"));
        const auto showsWhole = [this](QQuickItem *control) {
            const QRectF area = control->mapRectToItem(root(), QRectF(0, 0, control->width(), control->height()));
            return area.top() >= 0 && area.bottom() <= root()->height();
        };
        QQuickItem *last = item("row11");
        QVERIFY(!showsWhole(last));
        focusByKeyboard(last);
        QTRY_VERIFY(showsWhole(last));
        QVERIFY(root()->property("contentY").toReal() > 0);
        focusByKeyboard(item("row0"));
        QTRY_COMPARE(root()->property("contentY").toReal(), 0.0);
    }

    // The picture of a form whose Cancel has the keyboard's focus.
    void pictureOfTheFocusFrame()
    {
        QVERIFY(show("Item { width: 344; height: form.implicitHeight + 24\n"
                     "ColumnLayout { id: form; x: 12; y: 12; width: 320; spacing: 10\n"
                     " LabeledField { Layout.fillWidth: true; label: 'Name'\n"
                     "  RoundedTextField { Layout.fillWidth: true; text: 'Work'; Accessible.name: 'Name' } }\n"
                     " CheckToggle { text: 'Launch at login'; checked: true }\n"
                     " FlexSegments { Layout.fillWidth: true; options: ['Rings + %', 'Rings', 'Text']; selection: 'Rings' }\n"
                     " RowLayout { Layout.fillWidth: true; spacing: 8\n"
                     "  SoftButton { text: 'Claude Code'; symbol: 'terminal' }\n"
                     "  Item { Layout.fillWidth: true }\n"
                     "  PushButton { objectName: 'cancel'; text: 'Cancel' }\n"
                     "  PushButton { text: 'Save'; isDefault: true } } } }"));
        focusByKeyboard(item("cancel"));
        picture("focus-frame");
    }
};

QTEST_MAIN(TestAccessibleControls)
#include "tst_accessiblecontrols.moc"
