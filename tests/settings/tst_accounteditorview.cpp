#include "../dock/storefixture.h"
#include "accounteditor.h"
#include "dockview.h"
#include "emptyaccountsview.h"

#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// The dock's page host in a bubble as wide as the editor's (384 with 9 of
// arrow room), with as much room as the page wants.
const QByteArray bubbleHost = R"(
import QtQuick
import Quotaring

Rectangle {
    property QtObject store
    property DockNavigation dock

    width: 375
    height: pages.height
    radius: 16
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.1)

    DockPageHost {
        id: pages
        width: parent.width
        view: parent.dock
        accountStore: parent.store
        projectStore: null
        dayStart: null
        maxHeight: 2000
    }
}
)";

}

// The editor as the dock shows it: what the form shows while it is edited,
// its keys, the Chrome profile menu and the removal alert; with
// QUOTARING_SCREENSHOTS=<folder> the pictures of each.
class TestAccountEditorView : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<DockView> m_dock;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
    QStringList m_warnings;
    Account m_home;
    Account m_research;

    bool show(const Screen &screen)
    {
        m_dock->setScreen(screen);
        QQmlComponent component(m_engine.get());
        component.setData(bubbleHost, QUrl("qrc:/host.qml"));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        m_root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{"store", QVariant::fromValue<QObject *>(m_store.get())}, {"dock", QVariant::fromValue(m_dock.get())}}));
        if (!m_root)
            return false;
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Qt::transparent);
        m_root->setParentItem(m_window->contentItem());
        m_root->setParent(m_window.get());
        m_window->resize(int(m_root->width()), int(m_root->height()));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        m_window->requestActivate();
        return QTest::qWaitFor([this] { return item("accountEditor") && page()->opacity() == 1; });
    }

    // The bubble's page that holds the editor: it fades in when made.
    QQuickItem *page() const
    {
        QQuickItem *holder = item("accountEditor");
        while (holder && holder->metaObject()->indexOfProperty("key") < 0)
            holder = holder->parentItem();
        return holder;
    }

    AccountEditor *editor() const { return item("accountEditor")->property("editor").value<AccountEditor *>(); }

    QQuickItem *item(const QString &name) const { return m_root->findChild<QQuickItem *>(name); }

    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->height() > 0;
    }

    // Items of the window with this name, popups included, top to bottom.
    QList<QQuickItem *> shownItems(const QString &name) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        visit(m_window->contentItem());
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QString text(const QString &name) const { return item(name)->property("text").toString(); }

    void click(QQuickItem *target)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Replaces a field's text by typing, as a user does.
    void type(const QString &field, const QString &typed)
    {
        click(item(field));
        QTRY_VERIFY(item(field)->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        for (const QChar character : typed)
            QTest::keyClick(m_window.get(), character.toLatin1());
    }

    void picture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // Grabbing lays the page out; a page that changed its height is grabbed again.
        QImage shot;
        QVERIFY(QTest::qWaitFor([&] {
            shot = m_window->grabWindow();
            if (m_window->height() == int(m_root->height()))
                return true;
            m_window->resize(int(m_root->width()), int(m_root->height()));
            return false;
        }));
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + "/" + name + ".png"));
    }

private slots:
    void init()
    {
        StoreFixture::resetHome();
        m_home = Account{QUuid::createUuid(), "Home", "H", std::nullopt, std::nullopt};
        m_research = Account{QUuid::createUuid(), "Research & Development at Acme Corporation", "RD",
                             QDir::homePath() + "/.claude-research-and-development-at-acme", std::nullopt};
        m_store = StoreFixture::make({m_home, m_research});
        QVERIFY(m_store);
        m_dock = std::make_unique<DockView>(Screen(), std::nullopt);
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_warnings.append(warning.toString());
        });
    }

    void cleanup()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
        m_warnings.clear();
        m_window.reset();
        m_root = nullptr;
        m_engine.reset();
        m_dock.reset();
        m_store.reset();
    }

    void newAccount()
    {
        QVERIFY(show(Screen::edit(EmptyAccountsView::workAccount(), true)));
        QCOMPARE(text("screenTitle"), "Add Account");
        QCOMPARE(text("nameField"), "Work");
        QCOMPARE(text("badgeField"), "W");
        QCOMPARE(text("folderField"), "~/.claude-work");
        QVERIFY(!shows("removeButton"));
        QCOMPARE(text("saveButton"), "Add");
        QVERIFY(item("saveButton")->isEnabled());
        QCOMPARE(text("pickerButton"), "Default browser");

        type("nameField", "Work Stuff");
        QCOMPARE(text("folderField"), "~/.claude-work-stuff");
        QCOMPARE(text("badgeField"), "W");
        type("badgeField", "WXYZ");
        QCOMPARE(text("badgeField"), "WXY");
        QVERIFY(shows("signInLine"));
        QTRY_COMPARE(text("signInText"), "Not signed in yet \u2014 you can sign in after saving");
        QVERIFY(!shows("refusal"));
        QCOMPARE(text("keychainItem"),
                 "Keychain item: " + keychainService(QDir::homePath() + "/.claude-work-stuff"));
        picture("editor-new-account");

        // Return adds it, and the main page shows.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(m_store->accounts().size(), 3);
        QCOMPARE(m_store->accounts().last().name, "Work Stuff");
        QCOMPARE(m_store->accounts().last().badge, "WXY");
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::main);
    }

    void refusedFolders_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("name");
        QTest::newRow("default profile taken")
            << true << "" << "Already used by \u201CHome\u201D. Each account needs its own folder."
            << "editor-already-used";
        QTest::newRow("default folder typed")
            << false << "~/.claude/" << "That's Claude Code's default folder \u2014 switch on the toggle above instead."
            << "editor-default-folder";
    }

    void refusedFolders()
    {
        QFETCH(bool, toggle);
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QFETCH(QString, name);
        QVERIFY(show(Screen::edit(EmptyAccountsView::personalAccount(), true)));
        if (toggle) {
            click(item("defaultProfileToggle"));
            QVERIFY(!shows("folderField"));
        } else {
            type("folderField", folder);
        }
        QVERIFY(shows("refusal"));
        QVERIFY(!shows("signInLine"));
        QCOMPARE(text("refusalText"), refusal);
        QVERIFY(!item("saveButton")->isEnabled());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(m_store->accounts().size(), 2);
        picture(name);
    }

    void escapeCancels()
    {
        QVERIFY(show(Screen::edit(m_research, false)));
        type("nameField", "Renamed");
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
        QCOMPARE(m_store->accounts().at(1).name, m_research.name);
    }

    void chromeProfileMenu()
    {
        writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/google-chrome/Local State",
                  R"({"profile":{"info_cache":{"Default":{"name":"Personal"},"Profile 1":{"name":"Work","user_name":"ann@acme.io"}}}})");
        QVERIFY(show(Screen::edit(m_research, false)));
        QCOMPARE(text("pickerButton"), "Default browser");
        QObject *menu = m_root->findChild<QObject *>("pickerMenu");
        click(item("pickerButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QStringList titles;
        for (QQuickItem *row : shownItems("pickerItem"))
            titles.append(row->property("text").toString());
        QCOMPARE(titles, (QStringList{"Default browser", "Personal", "Work \u2014 ann@acme.io"}));

        // Escape with the menu open is left to the dock, which closes the menu; it does not cancel.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);

        click(shownItems("pickerItem").at(2));
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(editor()->chromeProfile(), "Profile 1");
        QCOMPARE(text("pickerButton"), "Work \u2014 ann@acme.io");
    }

    void removalIsConfirmed()
    {
        QVERIFY(show(Screen::edit(m_research, false)));
        QCOMPARE(text("screenTitle"), "Edit Account");
        QCOMPARE(text("saveButton"), "Save");
        type("nameField", "Edited");
        click(item("removeButton"));
        QVERIFY(shows("removeAlert"));
        QCOMPARE(text("removeTitle"), "Remove Research & Development at Acme Corporation from Quotaring?");
        QCOMPARE(text("removeMessage"),
                 "Only Quotaring forgets it. The Claude Code login in your Keychain is not touched.");
        QVERIFY(!item("removeTitle")->property("truncated").toBool());
        picture("editor-remove");

        // Escape answers Cancel and leaves the editor open.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!shows("removeAlert"));
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::edit);

        click(item("removeButton"));
        click(item("confirmRemoveButton"));
        QCOMPARE(m_store->accounts(), QList<Account>{m_home});
        QCOMPARE(m_dock->screen().kind(), Screen::Kind::settings);
    }
};

QUOTARING_GUI_TEST_MAIN(TestAccountEditorView)
#include "tst_accounteditorview.moc"
