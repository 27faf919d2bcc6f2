/*
 * Checks that the projects page's model changes its rows as little as possible when folders, usage
 * or account names change. Each test stores folders, gives the model a new ProjectStore and waits
 * for its reload, then attaches signal spies and counts what each later step announces. Row
 * objects are compared by pointer, so a row rebuilt with the same content would fail too.
 */
#include "projectrowmodel.h"
#include "projectstore.h"
#include "projectsviewmodel.h"
#include "viewstorefixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <vector>

namespace {

QString projectFolder(const QString &name)
{
    const QString path = testHome().home() + "/code/" + name;
    QDir().mkpath(path);
    return path;
}

// The cast is unchecked, so the list must hold nothing but ProjectRowModel objects.
QStringList paths(const ObjectListModel *rows)
{
    QStringList list;
    for (QObject *row : rows->rows())
        list.append(static_cast<ProjectRowModel *>(row)->path());
    return list;
}

// Every change a list and its rows announce.
struct Changes {
    // Watches the rows present at construction only: a row added later has no spy, so it never
    // shows up in rowChanges. The positions in structure are 0 inserted, 1 removed, 2 moved, 3
    // reset and 4 data changed.
    explicit Changes(ObjectListModel *list)
        : structure{QSignalSpy(list, &QAbstractItemModel::rowsInserted),
                    QSignalSpy(list, &QAbstractItemModel::rowsRemoved),
                    QSignalSpy(list, &QAbstractItemModel::rowsMoved),
                    QSignalSpy(list, &QAbstractItemModel::modelReset),
                    QSignalSpy(list, &QAbstractItemModel::dataChanged)}
    {
        // The rows come as plain QObject pointers, so the signal is named by text and not by a
        // member pointer.
        for (QObject *row : list->rows())
            rows.emplace_back(std::make_unique<QSignalSpy>(row, SIGNAL(changed())));
    }
    // Adds up all five signals, so a total of 1 beside one insertion means that nothing else was
    // announced.
    int structural() const
    {
        int count = 0;
        for (const QSignalSpy &spy : structure)
            count += int(spy.count());
        return count;
    }
    QList<int> rowChanges() const
    {
        QList<int> counts;
        for (const auto &spy : rows)
            counts.append(int(spy->count()));
        return counts;
    }

    std::array<QSignalSpy, 5> structure;
    // A QSignalSpy can't be copied or moved, so the growing vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> rows;
};

}

// The projects page's model over real stores and folders: its list model
// keeps its rows, and only what the rows show makes them change.
class TestProjectsViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<ProjectStore> m_projects;
    std::unique_ptr<ProjectsViewModel> m_model;
    Account m_work = StoreFixture::account("Work", "W");
    Account m_side = StoreFixture::account("Side", "S");

private slots:
    void init()
    {
        StoreFixture::resetHome();
        m_store = StoreFixture::make({m_work, m_side});
        QVERIFY(m_store);
        m_projects = std::make_unique<ProjectStore>();
        m_model = std::make_unique<ProjectsViewModel>();
        // Checks the list's signals and indexes against Qt's model rules and fails the running
        // test on a breach. The model is its parent and deletes it.
        new QAbstractItemModelTester(m_model->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_model.get());
        m_model->setStore(m_store.get());
        m_model->setProjects(m_projects.get());
    }

    // The model goes first because it was given pointers to both stores.
    void cleanup()
    {
        m_model.reset();
        m_projects.reset();
        m_store.reset();
    }

    void rowsFollowTheStoredFolders()
    {
        const QString a = projectFolder("a");
        const QString b = projectFolder("b");
        const QString c = projectFolder("c");
        QCOMPARE(m_model->mainArea(), ProjectsViewModel::MainArea::EmptyState);
        Settings().setStringList("projects.v1", {a, b});
        m_projects = std::make_unique<ProjectStore>();
        // The model was given the store just replaced, so it needs the new one before anything
        // reloads.
        m_model->setProjects(m_projects.get());
        QCoro::waitFor(m_projects->reload());
        QCOMPARE(paths(m_model->rows()), QStringList({a, b}));
        QCOMPARE(m_model->pinnedCount(), 2);
        QCOMPARE(m_model->mainArea(), ProjectsViewModel::MainArea::Sections);
        // Keeps the row pointers to compare later: equal pointers prove that the same objects
        // stayed.
        const QList<QObject *> before = m_model->rows()->rows();
        Changes changes(m_model->rows());

        // A folder added at the front is one insertion; the rows of a and b stay.
        m_projects->setFolderChooser([&] { return std::optional(QStringList{c}); });
        // Answers in place of a folder dialog, so addFolders gets c without a user.
        m_projects->addFolders();
        QTRY_COMPARE(paths(m_model->rows()), QStringList({c, a, b}));
        QCOMPARE(m_model->pinnedCount(), 3);
        QCOMPARE(m_model->rows()->rows().mid(1), before);
        QCOMPARE(changes.structure[0].count(), 1);
        QCOMPARE(changes.structural(), 1);
        // Two zeros for a and b; c came after the spies were set and isn't counted.
        QCOMPARE(changes.rowChanges(), (QList<int>{0, 0}));

        // Removing one is one removal.
        m_projects->remove(static_cast<ProjectRowModel *>(before[0])->project());
        // before[0] is the row of a, so c and b remain. With the earlier insertion the structural
        // total becomes 2.
        QTRY_COMPARE(paths(m_model->rows()), QStringList({c, b}));
        QCOMPARE(changes.structure[1].count(), 1);
        QCOMPARE(changes.structural(), 2);
        // Lets the reload end before cleanup destroys the stores.
        QTRY_VERIFY(!m_projects->isLoading());
    }

    void onlyWhatRowsShowChangesThem()
    {
        Settings().setStringList("projects.v1", {projectFolder("a"), projectFolder("b"), projectFolder("c")});
        m_projects = std::make_unique<ProjectStore>();
        m_model->setProjects(m_projects.get());
        QCoro::waitFor(m_projects->reload());
        QCOMPARE(m_model->rows()->count(), 3);
        Changes changes(m_model->rows());
        // The model's own signal is watched too, since it could fire while the list stays silent.
        QSignalSpy rowsChanged(m_model.get(), &ProjectsViewModel::rowsChanged);

        // Usage answers, then a reload that finds the same folders: nothing changes.
        m_store->storeRuntime(StoreFixture::usage(42, 18), m_work.id);
        m_store->storeRuntime(StoreFixture::usage(71, 64), m_side.id);
        QCoro::waitFor(m_projects->reload());
        QCOMPARE(changes.rowChanges(), (QList<int>{0, 0, 0}));
        QCOMPARE(changes.structural(), 0);
        QCOMPARE(rowsChanged.count(), 0);

        // A renamed account changes each row once.
        Account renamed = m_work;
        renamed.name = "Day job";
        m_store->updateAccount(renamed);
        // No folder here has settings that name the account, yet each row changes, and once only.
        QTRY_COMPARE(changes.rowChanges(), (QList<int>{1, 1, 1}));
        QCoro::waitFor(m_projects->reload());
        // Still 1 each: the reload finds the new name already shown and announces nothing more.
        QCOMPARE(changes.rowChanges(), (QList<int>{1, 1, 1}));
        QCOMPARE(changes.structural(), 0);
    }
};

QUOTARING_GUI_TEST_MAIN(TestProjectsViewModel)
#include "tst_projectsviewmodel.moc"
