/*
 * Drives the projects page in a real dock window: the tests prepare a home with stored folders,
 * build the dock, select the page and then look at the items on screen. The fixture is kept in a
 * member because root() and found() reach the window through it, and each test ends by destroying
 * it. QML follows with a delay, so most states are awaited and not read at once.
 */
#include "../dock/dockfixture.h"
#include "docknavigation.h"
#include "settings.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>

// The projects page inside the real dock: its menus are the dock's, so the
// first Escape closes an open picker and only the next one the dock.
class TestProjectsDock : public QObject
{
    Q_OBJECT

    std::unique_ptr<DockFixture> m_fixture;

    QQuickItem *root() const { return m_fixture->dock->panel()->rootObject(); }

    // Searches depth first along the visual tree and takes the first visible match.
    // QObject::findChild follows object ownership instead, where items that a view creates from a
    // delegate may not turn up.
    QQuickItem *found(QQuickItem *item, const QString &name) const
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *inside = found(child, name))
                return inside;
        }
        return nullptr;
    }

private slots:
    void escapeClosesAnOpenPickerFirst()
    {
        // Any warning that names a qrc:/ address, as QML errors do, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        StoreFixture::resetHome();
        const QString folder = testHome().home() + "/code/quotaring";
        QDir().mkpath(folder);
        // This has to precede the fixture, as a ProjectStore reads the stored list when it is
        // created.
        Settings().setStringList("projects.v1", {folder});
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make({StoreFixture::account("Work", "W"), StoreFixture::account("Home", "H")}, 10));
        DockPanelController *dock = m_fixture->dock.get();
        dock->show(nullptr);
        QTRY_COMPARE(root()->opacity(), 1.0);

        dock->view()->select(QStringLiteral("projects"));
        QTRY_VERIFY(found(root(), "pickerButton"));
        QMetaObject::invokeMethod(found(root(), "pickerButton"), "clicked");
        auto *picker = root()->findChild<QObject *>(QStringLiteral("accountPicker"));
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());

        QTest::keyClick(dock->panel(), Qt::Key_Escape);
        // A popup's visible property turns false only after its closing transition, so the next
        // Escape can't still go to the picker.
        QTRY_VERIFY(!picker->property("visible").toBool());
        QVERIFY(dock->panel()->isVisible());
        QTest::keyClick(dock->panel(), Qt::Key_Escape);
        QVERIFY(!dock->panel()->isVisible());
        m_fixture.reset();
    }

    // Each time the projects page comes on screen it reads the folders anew:
    // a choice made in the editor while the dock was closed shows on reopening.
    void reopeningTheDockReloadsTheProjects()
    {
        StoreFixture::resetHome();
        const QString home = testHome().home();
        const QString settings = home + "/code/quotaring/.vscode/settings.json";
        writeFile(settings, R"({"quotaring.configDir": "~/.claude-work"})");
        Settings().setStringList("projects.v1", {home + "/code/quotaring"});
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make({Account{QUuid::createUuid(), "Work", "W", home + "/.claude-work", std::nullopt},
                                 Account{QUuid::createUuid(), "Home", "H", home + "/.claude-home", std::nullopt}},
                                10));
        DockPanelController *dock = m_fixture->dock.get();
        // The item is looked up anew on each call, since a reload may replace the rows. While
        // there is none the text is empty, so the waiting comparison tries again.
        const auto label = [this] {
            QQuickItem *item = found(root(), "pickerLabel");
            return item ? item->property("text").toString() : QString();
        };
        dock->show(nullptr);
        dock->view()->select(QStringLiteral("projects"));
        QTRY_COMPARE(label(), "W");

        dock->close();
        // Written while the dock is closed, so "H" can only appear if showing the dock reads the
        // file again.
        writeFile(settings, R"({"quotaring.configDir": "~/.claude-home"})");
        dock->show(nullptr);
        QTRY_COMPARE(label(), "H");
        m_fixture.reset();
    }
};

QUOTARING_GUI_TEST_MAIN(TestProjectsDock)
#include "tst_projectsdock.moc"
