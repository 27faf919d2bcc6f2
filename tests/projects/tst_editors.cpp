#include "editors.h"
#include "testhome.h"
#include "urlcatcher.h"
#include "testpaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString binFolder() { return testHome().home() + "/bin"; }
QString runLog() { return testHome().home() + "/runs.log"; }
QString resources() { return testHome().home() + "/app resources"; }

// A fake editor tool: logs each run as its name and arguments joined by "|",
// and ends with the given status for installs (after writing installError to
// its error output) and for uninstalls.
void fakeTool(const char *name, int installStatus, int uninstallStatus = 0, const QByteArray &installError = {})
{
    writeScript(binFolder() + "/" + name,
                "#!/bin/sh\n"
                "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf '|%s' \"$a\"; done; printf '\\n'; } >> '"
                    + runLog().toUtf8() + "'\n"
                    + "case \"$1\" in\n"
                      "  --install-extension) printf '" + installError + "' >&2; exit " + QByteArray::number(installStatus) + ";;\n"
                      "  --uninstall-extension) exit " + QByteArray::number(uninstallStatus) + ";;\n"
                      "esac\n");
}

// The package the build made, where the app finds it beside its executable.
QString builtResources() { return QFileInfo(TestPaths::appBinary()).absolutePath() + "/../share/quotaring"; }

// Editor tools that really install: they unpack the package as the editors do.
void unpackingTools()
{
    for (const char *tool : {"cursor", "code"})
        QVERIFY(QFile::copy(TestPaths::fixturesDir() + "/editors/fakeeditor", binFolder() + "/" + tool));
}

QString addPackage()
{
    return writeFile(resources() + "/claude-account-switcher-1.0.0.vsix", "PK");
}

QStringList runs() { return QString::fromUtf8(readFile(runLog())).split('\n', Qt::SkipEmptyParts); }

QStringList runsOf(const QString &tool, const QString &package)
{
    return {tool + "|--uninstall-extension|gaugelet.claude-account-switcher",
            tool + "|--uninstall-extension|limitbird.claude-account-switcher",
            tool + "|--install-extension|" + package + "|--force"};
}

QStringList names(const QList<Editors::Editor> &editors)
{
    QStringList list;
    for (const Editors::Editor &editor : editors)
        list.append(editor.name);
    return list;
}

}

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testHome().reset();
        QDir().mkpath(binFolder());
        // Only the fake tools are found, whatever the machine has installed.
        qputenv("PATH", binFolder().toUtf8());
        Editors::setResourcesDirectory(resources());
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void installed_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("neither") << QStringList{} << QStringList{};
        QTest::newRow("only VS Code") << QStringList{"code"} << QStringList{"VS Code"};
        QTest::newRow("both, Cursor first") << QStringList{"code", "cursor"} << QStringList{"Cursor", "VS Code"};
        QTest::newRow("other tools only") << QStringList{"vim", "codium"} << QStringList{};
    }

    void installed()
    {
        QFETCH(QStringList, tools);
        QFETCH(QStringList, expected);
        for (const QString &tool : tools)
            fakeTool(tool.toUtf8().constData(), 0);
        const QList<Editors::Editor> editors = Editors::installed();
        QCOMPARE(names(editors), expected);
        for (const Editors::Editor &editor : editors) {
            const bool cursor = editor.name == "Cursor";
            QCOMPARE(editor.cli, binFolder() + (cursor ? "/cursor" : "/code"));
            QCOMPARE(editor.app, editor.cli);
            QCOMPARE(editor.extensionsDir, QDir::homePath() + (cursor ? "/.cursor/extensions" : "/.vscode/extensions"));
        }
    }

    void toolThatCannotRunIsNoEditor()
    {
        writeFile(binFolder() + "/cursor", "not executable");
        fakeTool("code", 0);
        QCOMPARE(names(Editors::installed()), QStringList{"VS Code"});
    }

    void switcherPackageURL()
    {
        QVERIFY(!Editors::switcherPackageURL());
        writeFile(resources() + "/other-extension.vsix", "PK");
        writeFile(resources() + "/claude-account-switcher.zip", "PK");
        writeFile(resources() + "/nested/claude-account-switcher-0.9.vsix", "PK");
        QDir().mkpath(resources() + "/claude-account-switcher-folder.vsix");
        QVERIFY(!Editors::switcherPackageURL());
        const QString package = addPackage();
        QCOMPARE(Editors::switcherPackageURL(), package);
    }

    void missingPackageRunsNothing_data()
    {
        QTest::addColumn<bool>("withEditors");
        QTest::newRow("editors installed") << true;
        QTest::newRow("no editors") << false;
    }

    void missingPackageRunsNothing()
    {
        QFETCH(bool, withEditors);
        if (withEditors) {
            fakeTool("cursor", 0);
            fakeTool("code", 0);
        }
        QCOMPARE(Editors::installSwitcher(),
                 QStringLiteral("The switcher package is missing from the app — rebuild it with make build."));
        QVERIFY(runs().isEmpty());
    }

    void noEditorRunsNothing()
    {
        addPackage();
        QCOMPARE(Editors::installSwitcher(), QStringLiteral("Cursor or VS Code wasn't found: neither a cursor nor a code command is installed."));
        QVERIFY(runs().isEmpty());
    }

    void installSwitcher_data()
    {
        QTest::addColumn<int>("cursorStatus"); // -1: not installed
        QTest::addColumn<QByteArray>("cursorError");
        QTest::addColumn<int>("codeStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("both succeed")
            << 0 << QByteArray() << 0 << "Installed in Cursor and VS Code. Reload open windows to see it.";
        QTest::newRow("Cursor fails, VS Code succeeds")
            << 1 << QByteArray() << 0
            << "Installed in VS Code. Reload open windows to see it. Couldn't install in Cursor (exit status 1).";
        QTest::newRow("both fail, Cursor saying why")
            << 2 << QByteArray("\\n  Error: Unable to install extension: not compatible with Cursor.  \\nat install\\n") << 1
            << "Couldn't install in Cursor (Error: Unable to install extension: not compatible with Cursor.) and VS Code "
               "(exit status 1).";
        QTest::newRow("a long reason is shortened")
            << 1 << QByteArray(300, 'x') << 0
            << "Installed in VS Code. Reload open windows to see it. Couldn't install in Cursor (" + QString(199, 'x')
                   + QChar(0x2026) + ").";
        QTest::newRow("only VS Code") << -1 << QByteArray() << 0 << "Installed in VS Code. Reload open windows to see it.";
    }

    void installSwitcher()
    {
        QFETCH(int, cursorStatus);
        QFETCH(QByteArray, cursorError);
        QFETCH(int, codeStatus);
        QFETCH(QString, message);
        const QString package = addPackage();
        // Failing uninstalls of the earlier ids (nothing to remove) do not matter.
        if (cursorStatus >= 0)
            fakeTool("cursor", cursorStatus, 1, cursorError);
        fakeTool("code", codeStatus, 1);

        QCOMPARE(Editors::installSwitcher(), message);
        const QStringList expectedRuns = (cursorStatus >= 0 ? runsOf("cursor", package) : QStringList())
                                         + runsOf("code", package);
        QCOMPARE(runs(), expectedRuns);
    }

    void aToolThatCannotStartIsSaidSo()
    {
        addPackage();
        writeScript(binFolder() + "/code", "#!/nonexistent/interpreter\n");
        QCOMPARE(Editors::installSwitcher(), QStringLiteral("Couldn't install in VS Code (it couldn't be started)."));
    }

    void installsTheBuiltPackage()
    {
        Editors::setResourcesDirectory(builtResources());
        unpackingTools();
        // A copy under the product's earlier name goes away with the install.
        QDir().mkpath(testHome().home() + "/.cursor/extensions/gaugelet.claude-account-switcher-0.9.0");
        const QList<Editors::Editor> editors = Editors::installed();
        QCOMPARE(names(editors), (QStringList{"Cursor", "VS Code"}));
        for (const Editors::Editor &editor : editors)
            QVERIFY(!Editors::isSwitcherInstalled(editor));

        // Installing again replaces the installed copy.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(Editors::installSwitcher(), QStringLiteral("Installed in Cursor and VS Code. Reload open windows to see it."));
            for (const Editors::Editor &editor : editors) {
                QVERIFY(Editors::isSwitcherInstalled(editor));
                const QStringList entries = QDir(editor.extensionsDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                QCOMPARE(entries.size(), 1);
                const QDir installed(editor.extensionsDir + "/" + entries.first());
                QVERIFY(installed.exists("package.json"));
                QVERIFY(installed.exists("extension.js"));
            }
        }
    }

    void isSwitcherInstalled_data()
    {
        QTest::addColumn<QStringList>("entries"); // empty: no extensions folder
        QTest::addColumn<bool>("expected");
        QTest::newRow("no extensions folder") << QStringList{} << false;
        QTest::newRow("installed with a version")
            << QStringList{"ms-python.python-1.0", "quotaring.claude-account-switcher-1.2.0"} << true;
        QTest::newRow("earlier ids only")
            << QStringList{"gaugelet.claude-account-switcher", "limitbird.claude-account-switcher"} << false;
        QTest::newRow("no version part") << QStringList{"quotaring.claude-account-switcher"} << false;
    }

    void isSwitcherInstalled()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, expected);
        const QString folder = testHome().home() + "/.vscode/extensions";
        for (const QString &entry : entries)
            QDir().mkpath(folder + "/" + entry);
        const Editors::Editor editor{"VS Code", "/bin/code", "/bin/code", folder};
        QCOMPARE(Editors::isSwitcherInstalled(editor), expected);
    }

    void openUsesTheFirstEditor()
    {
        fakeTool("cursor", 0);
        fakeTool("code", 0);
        const QString folder = testHome().home() + "/my proj 'é'";
        Editors::open(folder);
        QTRY_COMPARE(runs(), QStringList{"cursor|" + folder});
    }

    void openWithoutEditorsUsesTheDefaultApplication()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        const QString folder = testHome().home() + "/my proj #1";
        Editors::open(folder);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QCOMPARE(catcher.urls.first().toLocalFile(), folder);
    }

private:
    const QByteArray m_path = qgetenv("PATH");
};

QUOTARING_GUI_TEST_MAIN(TestEditors)
#include "tst_editors.moc"
