#include "namechangefilter.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

// Which accessibility events reach screen readers: no name change of an item
// still being made, every other event.
class TestNameChangeFilter : public QObject
{
    Q_OBJECT

private slots:
    void passes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("passes");
        QTest::newRow("a name set while the item is made") << int(QAccessible::NameChanged) << "made" << false;
        QTest::newRow("a name changed once it is made") << int(QAccessible::NameChanged) << "complete" << true;
        QTest::newRow("a description set while it is made")
            << int(QAccessible::DescriptionChanged) << "made" << true;
        QTest::newRow("a focus change while it is made") << int(QAccessible::Focus) << "made" << true;
        QTest::newRow("a name change of an object that is no item")
            << int(QAccessible::NameChanged) << "object" << true;
    }

    void passes()
    {
        QFETCH(int, type);
        QFETCH(QString, source);
        QFETCH(bool, passes);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { Accessible.name: 'Work' }", QUrl());
        std::unique_ptr<QObject> item(component.beginCreate(engine.rootContext()));
        QVERIFY(qobject_cast<QQuickItem *>(item.get()));
        if (source == "complete")
            component.completeCreate();
        QObject plain;
        QObject *object = source == "object" ? &plain : item.get();
        const QAccessibleEvent event(object, QAccessible::Event(type));
        QCOMPARE(NameChangeFilter::passes(event), passes);
        if (source != "complete")
            component.completeCreate();
    }
};

QTEST_MAIN(TestNameChangeFilter)
#include "tst_namechangefilter.moc"
