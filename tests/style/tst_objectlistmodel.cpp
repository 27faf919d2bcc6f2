#include "objectlistmodel.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <array>

namespace {

// Rows named by letters: "abc" is the list of rows a, b and c.
class Rows {
public:
    QList<QObject *> list(const QString &letters)
    {
        QList<QObject *> rows;
        for (const QChar letter : letters)
            rows.append(&m_rows[letter.unicode() - 'a']);
        return rows;
    }
    QString letters(const QList<QObject *> &rows) const
    {
        QString text;
        for (QObject *row : rows)
            text.append(QChar('a' + int(static_cast<const QObject *>(row) - m_rows.data())));
        return text;
    }

private:
    std::array<QObject, 8> m_rows;
};

}

class TestObjectListModel : public QObject
{
    Q_OBJECT

private slots:
    void newListKeepsSharedRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted"); // signals, not rows
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::newRow("first fill") << "" << "abcd" << 1 << 0 << 0;
        QTest::newRow("same list") << "abcd" << "abcd" << 0 << 0 << 0;
        QTest::newRow("emptied") << "abcd" << "" << 0 << 1 << 0;
        QTest::newRow("one new at the front") << "abcd" << "eabcd" << 1 << 0 << 0;
        QTest::newRow("a run new in the middle") << "abcd" << "abefcd" << 1 << 0 << 0;
        QTest::newRow("two runs gone") << "abcdef" << "bef" << 0 << 2 << 0;
        QTest::newRow("last to first") << "abcd" << "dabc" << 0 << 0 << 1;
        QTest::newRow("reversed") << "abcd" << "dcba" << 0 << 0 << 3;
        QTest::newRow("all at once") << "abcdef" << "gfbha" << 2 << 1 << 2;
        QTest::newRow("one swapped for another") << "abcd" << "abed" << 1 << 1 << 0;
    }

    void newListKeepsSharedRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);
        Rows rows;
        ObjectListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows.list(before));
        QList<QPersistentModelIndex> places;
        for (int row = 0; row < model.rowCount(); ++row)
            places.append(model.index(row));
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &ObjectListModel::countChanged);
        // Rows left out are announced once the whole new list is in place.
        QStringList listsWhenDropped;
        connect(&model, &ObjectListModel::rowsDropped, this,
                [&] { listsWhenDropped.append(rows.letters(model.rows())); });

        model.setRows(rows.list(after));
        QCOMPARE(rows.letters(model.rows()), after);
        QList<QObject *> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.data(model.index(row), ObjectListModel::RowRole).value<QObject *>());
        QCOMPARE(rows.letters(shown), after);
        QCOMPARE(inserts.count(), inserted);
        QCOMPARE(removals.count(), removed);
        QCOMPARE(moves.count(), moved);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
        QCOMPARE(listsWhenDropped, removed ? QStringList{after} : QStringList());
        // A row that stayed is still found where a view's persistent index points.
        for (int place = 0; place < places.size(); ++place) {
            const QChar letter = before[place];
            QCOMPARE(places[place].isValid(), after.contains(letter));
            if (places[place].isValid())
                QCOMPARE(after[places[place].row()], letter);
        }
    }

    void rowsAreBehindOneRole()
    {
        ObjectListModel model;
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{ObjectListModel::RowRole, "row"}}));
        Rows rows;
        model.setRows(rows.list("a"));
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole), QVariant());
        QCOMPARE(model.count(), 1);
    }
};

QUOTARING_TEST_MAIN(TestObjectListModel)
#include "tst_objectlistmodel.moc"
