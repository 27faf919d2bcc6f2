/*
 * Tests the model of the editor section by giving it fake command-line tools for Cursor and VS
 * Code and reading back its rows, button title and message. The model learns about editors when
 * refreshEditors() is called, and startInstall() returns while the tools still run. The outcome
 * comes back through the main thread's event loop, so the tests wait for working() to turn false.
 * A release file lets a test hold a tool back and so decide what happens before it ends.
 */
#include "editorintegrationmodel.h"
#include "fakeeditors.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

// An empty folder with the extension's name and version is enough to count as installed. mkpath()
// makes the parents too, so this also works for an editor that was not added.
void withSwitcher(const QByteArray &extensionsFolder)
{
    QDir().mkpath(testHome().home() + "/" + extensionsFolder + "/quotaring.claude-account-switcher-0.9.0");
}

// Turns each row into a line such as "Cursor: not installed", so that one comparison covers names,
// states and order.
QStringList rowTexts(const EditorIntegrationModel &model)
{
    QStringList texts;
    for (const QVariant &row : model.editorRows()) {
        const QVariantMap map = row.toMap();
        texts.append(map["name"].toString() + (map["installed"].toBool() ? ": installed" : ": not installed"));
    }
    return texts;
}

}

// The editor section's rows, button and install, with fake editor tools as
// real child processes.
class TestEditorIntegration : public QObject
{
    Q_OBJECT

    QByteArray m_path = qgetenv("PATH");

private slots:
    // Runs before each data row as well, so every row starts from a reset home.
    void init()
    {
        testHome().reset();
        FakeEditors::use();
    }

    // m_path was read when the object was made, before the first init(), so it is the PATH the
    // process started with.
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void rows_data()
    {
        QTest::addColumn<bool>("cursor");
        QTest::addColumn<bool>("cursorSwitcher");
        QTest::addColumn<bool>("code");
        QTest::addColumn<bool>("codeSwitcher");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("button");
        // Without rows no editor lacks the switcher, so the title is the same as when all have it;
        // showsEditors() is false then.
        QTest::newRow("neither") << false << false << false << false << QStringList() << "Reinstall Switcher";
        QTest::newRow("only Cursor, without") << true << false << false << false
                                              << QStringList{"Cursor: not installed"} << "Install Switcher";
        // One editor without the switcher is enough for "Install".
        QTest::newRow("both, one with") << true << false << true << true
                                        << QStringList{"Cursor: not installed", "VS Code: installed"}
                                        << "Install Switcher";
        QTest::newRow("both with") << true << true << true << true
                                   << QStringList{"Cursor: installed", "VS Code: installed"} << "Reinstall Switcher";
        // A switcher left in the folder of an editor that is gone shows no row.
        QTest::newRow("only VS Code, with") << false << true << true << true << QStringList{"VS Code: installed"}
                                            << "Reinstall Switcher";
    }

    void rows()
    {
        QFETCH(bool, cursor);
        QFETCH(bool, cursorSwitcher);
        QFETCH(bool, code);
        QFETCH(bool, codeSwitcher);
        QFETCH(QStringList, rows);
        QFETCH(QString, button);
        if (cursor)
            FakeEditors::add("cursor", ".cursor/extensions", 0);
        if (code)
            FakeEditors::add("code", ".vscode/extensions", 0);
        if (cursorSwitcher)
            withSwitcher(".cursor/extensions");
        if (codeSwitcher)
            withSwitcher(".vscode/extensions");

        EditorIntegrationModel model;
        // The constructor does not look for editors; the rows stay empty until the first refresh.
        QVERIFY(model.editorRows().isEmpty());
        QSignalSpy changed(&model, &EditorIntegrationModel::editorsChanged);
        model.refreshEditors();
        // One signal for each refresh, even in the "neither" row, where the list is empty before
        // and after.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(rowTexts(model), rows);
        QCOMPARE(model.showsEditors(), !rows.isEmpty());
        QCOMPARE(model.installTitle(), button);
        QVERIFY(!model.working());
        QVERIFY(!model.showsMessage());
    }

    void installRunsAwayFromTheMainThreadAndRefreshesTheRows()
    {
        // 0 is the tool's exit status, and true makes it wait for the release file.
        FakeEditors::add("cursor", ".cursor/extensions", 0, true);
        EditorIntegrationModel model;
        model.refreshEditors();
        QCOMPARE(rowTexts(model), QStringList{"Cursor: not installed"});

        QSignalSpy working(&model, &EditorIntegrationModel::workingChanged);
        // The tool waits for the release file, so returning proves the main thread did not run it.
        model.startInstall();
        QVERIFY(model.working());
        // The change to working is signalled before startInstall() returns.
        QCOMPARE(working.size(), 1);
        QVERIFY(!model.showsMessage());

        writeFile(FakeEditors::releaseFile(), "");
        // Leaves more time than Qt's default, since a real child process has to run to its end.
        QTRY_VERIFY_WITH_TIMEOUT(!model.working(), 20000);
        QCOMPARE(model.message(), "Installed in Cursor. Reload open windows to see it.");
        QVERIFY(model.showsMessage());
        // Nobody called refreshEditors() again: the model does so itself once the install has
        // ended.
        QCOMPARE(rowTexts(model), QStringList{"Cursor: installed"});
        QCOMPARE(model.installTitle(), "Reinstall Switcher");
    }

    void failuresAreShownAsTold()
    {
        FakeEditors::add("cursor", ".cursor/extensions", 3);
        FakeEditors::add("code", ".vscode/extensions", 0);
        EditorIntegrationModel model;
        model.refreshEditors();
        model.startInstall();
        QTRY_VERIFY_WITH_TIMEOUT(!model.working(), 20000);
        // One failure does not stop the other install. The message puts successes first, although
        // Cursor is the first row, and then gives the tool's exit status.
        QCOMPARE(model.message(),
                 "Installed in VS Code. Reload open windows to see it. Couldn't install in Cursor (exit status 3).");
        QCOMPARE(rowTexts(model), (QStringList{"Cursor: not installed", "VS Code: installed"}));
        QCOMPARE(model.installTitle(), "Install Switcher");
    }

    void resultOfAGoneSectionIsDropped()
    {
        FakeEditors::add("cursor", ".cursor/extensions", 0, true);
        // On the heap, so that the test can destroy it in the middle of an install.
        auto model = std::make_unique<EditorIntegrationModel>();
        model->refreshEditors();
        model->startInstall();
        // The tool is still waiting for its file here, so the result is certain to come after the
        // model is gone.
        model.reset();
        writeFile(FakeEditors::releaseFile(), "");
        // The install still ends and its result arrives; nothing touches the gone section.
        QThreadPool::globalInstance()->waitForDone();
        // waitForDone() blocks without running the event loop, so a result posted to this thread
        // is still queued; these two calls deliver it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        // A section made anew meanwhile starts idle and sees the new state.
        EditorIntegrationModel fresh;
        // The working state belongs to each model, so the earlier install does not show here.
        QVERIFY(!fresh.working());
        fresh.refreshEditors();
        // Destroying the model did not cancel the install: the switcher is there.
        QCOMPARE(rowTexts(fresh), QStringList{"Cursor: installed"});
    }
};

QUOTARING_GUI_TEST_MAIN(TestEditorIntegration)
#include "tst_editorintegration.moc"
