/*
 * Runs status items against a real dbus-daemon started for this test program, and checks them from
 * outside as a tray would. A fake watcher on one connection records which items register, while a
 * second connection plays the host that reads properties, calls methods and listens for signals.
 * Watcher, host and items share one process, so answers arrive only while the event loop runs,
 * hence the QTRY waits and the calls that block with the loop alive. The private bus must be up,
 * and its address in the environment, before an item is shown. Each test begins with an empty list
 * and a newly registered watcher.
 */
#include "statusnotifieritem.h"
#include "testhome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <functional>

// The watcher a tray host runs: it only hears of items.
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    // In order of arrival with duplicates kept, so an item that registers twice shows up as two
    // equal entries.
    QStringList items;

public slots:
    // The slot is exported under its own name, so renaming it would change the D-Bus method that
    // items call.
    void RegisterStatusNotifierItem(const QString &service) { items.append(service); }
};

// A host's ears for one of an item's signals.
class SignalCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    // Without parameters, so it can be connected to a signal whatever arguments that signal
    // carries.
    void heard() { ++count; }
};

namespace {

struct Image {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};

// Reading moves the argument's position although it is const. A caller in the middle of a larger
// structure can therefore go on with the field after the array.
QList<Image> images(const QDBusArgument &argument)
{
    QList<Image> read;
    argument.beginArray();
    while (!argument.atEnd()) {
        Image image;
        argument.beginStructure();
        argument >> image.width >> image.height >> image.pixels;
        argument.endStructure();
        read.append(image);
    }
    argument.endArray();
    return read;
}

// An array of structures reaches the host undecoded, as a QDBusArgument inside the variant.
QList<Image> images(const QVariant &value)
{
    return images(value.value<QDBusArgument>());
}

QIcon filled(const QSize &size, const QColor &colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}

// The item as a host sees it, on a private session bus with a fake watcher.
class TestStatusNotifierItem : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    QString m_address;
    FakeWatcher m_watcher;

    // Qt returns the existing connection when the name is already known, so every call shares one
    // connection and a signal hooked up through it stays connected after the returned object is
    // gone.
    QDBusConnection host() const { return QDBusConnection::connectToBus(m_address, QStringLiteral("host")); }

    // The object goes up before the name: an item may call as soon as the name appears, and must
    // find the object there.
    bool startWatcher()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("watcher"));
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher, QDBusConnection::ExportAllSlots)
            && bus.registerService(StatusNotifierItem::watcherService);
    }

    // Closing the connection makes the bus drop the watcher's name. Qt closes it only when no
    // QDBusConnection still refers to it, which is why startWatcher keeps its own in a local
    // variable.
    void stopWatcher() { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

    // Returns an invalid variant when the call fails. Get wraps its result in a D-Bus variant, so
    // the value has to be unwrapped once more.
    QVariant property(const StatusNotifierItem &item, const QString &name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(item.serviceName(), StatusNotifierItem::itemPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        // The item answers on this thread's event loop.
        const QDBusMessage answer = host().call(get, QDBus::BlockWithGui);
        if (answer.type() != QDBusMessage::ReplyMessage)
            return {};
        return answer.arguments().value(0).value<QDBusVariant>().variant();
    }

    // True means only that the item replied without an error; what the call did has to be checked
    // separately.
    bool call(const StatusNotifierItem &item, const QString &method, const QVariantList &arguments) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(item.serviceName(), StatusNotifierItem::itemPath,
                                                              QStringLiteral("org.kde.StatusNotifierItem"), method);
        message.setArguments(arguments);
        return host().call(message, QDBus::BlockWithGui).type() == QDBusMessage::ReplyMessage;
    }

    bool onBus(const QString &service) const { return host().interface()->isServiceRegistered(service).value(); }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is needed (scripts/setup.sh installs it)");
        // Without forking, the daemon stays a child that cleanupTestCase can kill. It prints its
        // address on standard output, where m_bus reads it.
        m_bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted());
        // Waits for a whole line, so that the address is not read half written.
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        // Before anything in this process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }

    void cleanupTestCase()
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void init()
    {
        m_watcher.items.clear();
        QVERIFY(startWatcher());
    }

    void cleanup() { stopWatcher(); }

    void aShownItemRegistersAndNamesItsAccount()
    {
        StatusNotifierItem item;
        item.setTitle(QStringLiteral("Quotaring — Work"));
        item.setToolTip(QStringLiteral("Work: 5-hour 42% · weekly 7%"));
        item.setIcon(filled(QSize(22, 22), Qt::red));
        // The name is known before show(), but not yet on the bus.
        QVERIFY(!onBus(item.serviceName()));
        item.show();
        QVERIFY(item.isVisible());
        QTRY_COMPARE(m_watcher.items, QStringList{item.serviceName()});

        QCOMPARE(property(item, "Title").toString(), QStringLiteral("Quotaring — Work"));
        QCOMPARE(property(item, "Status").toString(), QStringLiteral("Active"));
        QCOMPARE(property(item, "Category").toString(), QStringLiteral("ApplicationStatus"));
        QCOMPARE(property(item, "ItemIsMenu").toBool(), false);
        QCOMPARE(property(item, "Menu").value<QDBusObjectPath>().path(), QStringLiteral("/NO_DBUSMENU"));
        // The fields must be read in the order they are sent: icon name, images, title, text.
        const QDBusArgument toolTip = property(item, "ToolTip").value<QDBusArgument>();
        QString iconName, title, text;
        toolTip.beginStructure();
        toolTip >> iconName;
        const QList<Image> toolTipImages = images(toolTip);
        toolTip >> title >> text;
        toolTip.endStructure();
        QCOMPARE(title, QStringLiteral("Work: 5-hour 42% · weekly 7%"));
        QVERIFY(toolTipImages.isEmpty());
    }

    void twoItemsAreTwoNames()
    {
        // Both items are addressed at the same object path, so only the service name tells them
        // apart.
        StatusNotifierItem work, personal;
        work.setTitle(QStringLiteral("Quotaring — Work"));
        personal.setTitle(QStringLiteral("Quotaring — Personal"));
        work.show();
        personal.show();
        QTRY_COMPARE(m_watcher.items.size(), 2);
        QVERIFY(work.serviceName() != personal.serviceName());
        QCOMPARE(property(work, "Title").toString(), QStringLiteral("Quotaring — Work"));
        QCOMPARE(property(personal, "Title").toString(), QStringLiteral("Quotaring — Personal"));
    }

    void changesAreAnnounced_data()
    {
        // Each row pairs a signal with the change that must cause it. The new value differs from
        // what the test has set before, so there is something to announce.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<std::function<void(StatusNotifierItem &)>>("change");
        QTest::newRow("title") << "NewTitle"
                               << std::function([](StatusNotifierItem &item) { item.setTitle("Quotaring — Client"); });
        QTest::newRow("tooltip") << "NewToolTip"
                                 << std::function([](StatusNotifierItem &item) { item.setToolTip("Client: 5-hour 3%"); });
        QTest::newRow("icon") << "NewIcon" << std::function([](StatusNotifierItem &item) {
            item.setIcon(filled(QSize(22, 22), Qt::blue));
        });
    }

    void changesAreAnnounced()
    {
        QFETCH(QString, signal);
        QFETCH(std::function<void(StatusNotifierItem &)>, change);
        StatusNotifierItem item;
        item.setTitle(QStringLiteral("Quotaring — Work"));
        item.show();
        QTRY_COMPARE(m_watcher.items.size(), 1);
        SignalCounter heard;
        QVERIFY(host().connect(item.serviceName(), StatusNotifierItem::itemPath, "org.kde.StatusNotifierItem", signal,
                               &heard, SLOT(heard())));
        // A round trip, so that the bus knows of the match before the change.
        QVERIFY(property(item, "Title").isValid());
        change(item);
        QTRY_COMPARE(heard.count, 1);
        if (signal == QLatin1String("NewTitle"))
            QCOMPARE(property(item, "Title").toString(), QStringLiteral("Quotaring — Client"));
    }

    void clicksBecomeActivations_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::newRow("left click") << "Activate" << QSystemTrayIcon::Trigger;
        QTest::newRow("right click") << "ContextMenu" << QSystemTrayIcon::Context;
        QTest::newRow("middle click") << "SecondaryActivate" << QSystemTrayIcon::MiddleClick;
    }

    void clicksBecomeActivations()
    {
        QFETCH(QString, method);
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        StatusNotifierItem item;
        item.show();
        QSignalSpy activated(&item, &StatusItem::activated);
        QVERIFY(call(item, method, {120, 12}));
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().value<QSystemTrayIcon::ActivationReason>(), reason);
        // Scrolling must be answered but is no activation, so the count stays at 1.
        QVERIFY(call(item, "Scroll", {1, QStringLiteral("vertical")}));
        QCOMPARE(activated.size(), 1);
    }

    void imagesArePixelsInNetworkOrder()
    {
        StatusNotifierItem item;
        QIcon icon = filled(QSize(16, 16), QColor(0x11, 0x22, 0x33));
        // A wide image sits in the middle of a square, the rest transparent.
        QPixmap wide(32, 16);
        wide.fill(QColor(0x44, 0x55, 0x66));
        icon.addPixmap(wide);
        item.setIcon(icon);
        item.show();
        const QList<Image> read = images(property(item, "IconPixmap"));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].width, 16);
        QCOMPARE(read[0].height, 16);
        QCOMPARE(read[0].pixels.size(), 16 * 16 * 4);
        // Alpha comes first, then red, green and blue, whatever the machine's byte order.
        QCOMPARE(read[0].pixels.left(4), QByteArray("\xff\x11\x22\x33"));
        QCOMPARE(read[1].width, 32);
        QCOMPARE(read[1].height, 32);
        // Row 16, column 16 of the 32-pixel square: (16 * 32 + 16) * 4 = byte 2112. The 16 rows of
        // the wide image, centred, fill rows 8 to 23, so this pixel is coloured while the first
        // one, in row 0, is transparent.
        const qsizetype middle = (16 * 32 + 16) * 4;
        QCOMPARE(read[1].pixels.left(4), QByteArray(4, '\0'));
        QCOMPARE(read[1].pixels.mid(middle, 4), QByteArray("\xff\x44\x55\x66"));
        QVERIFY(images(property(item, "AttentionIconPixmap")).isEmpty());
    }

    void aHiddenItemLeavesTheBus()
    {
        StatusNotifierItem item;
        item.show();
        QTRY_VERIFY(onBus(item.serviceName()));
        item.hide();
        QVERIFY(!item.isVisible());
        QTRY_VERIFY(!onBus(item.serviceName()));
        item.show();
        QTRY_VERIFY(onBus(item.serviceName()));
        // Showing it again registers it a second time under the same name.
        QTRY_COMPARE(m_watcher.items, QStringList({item.serviceName(), item.serviceName()}));
    }

    // Asked whether there is a tray, Qt makes a tray icon of its own for a
    // moment, on a bus connection named "org.kde.StatusNotifierItem-<pid>-<n>",
    // and closes that connection again.
    void qtsOwnTrayIconsLeaveTheItemOnTheBus()
    {
        StatusNotifierItem item;
        item.setTitle(QStringLiteral("Quotaring — Work"));
        item.show();
        QTRY_VERIFY(onBus(item.serviceName()));
        for (int n = 1; n <= 100; ++n) {
            const QString name =
                QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
            // Connection names are shared across the process. If the item's own connection bore
            // one of these names, the disconnect below would take it off the bus.
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            QDBusConnection::disconnectFromBus(name);
        }
        QCOMPARE(property(item, "Title").toString(), QStringLiteral("Quotaring — Work"));
        QVERIFY(onBus(item.serviceName()));
    }

    void aWatcherThatStartsAnewHearsOfTheItemAgain()
    {
        StatusNotifierItem item;
        item.show();
        QTRY_COMPARE(m_watcher.items, QStringList{item.serviceName()});
        stopWatcher();
        QTRY_VERIFY(!StatusNotifierItem::hostAvailable());
        // Emptied while no watcher runs, so the last comparison can pass only on a new
        // registration. Nothing calls show() again: the item has to notice the new watcher itself.
        m_watcher.items.clear();
        QVERIFY(startWatcher());
        QVERIFY(StatusNotifierItem::hostAvailable());
        QTRY_COMPARE(m_watcher.items, QStringList{item.serviceName()});
    }
};

// QPixmap, used for the icons, needs a QGuiApplication; widgets are not needed here.
QUOTARING_TEST_MAIN_WITH(QGuiApplication, TestStatusNotifierItem)
#include "tst_statusnotifieritem.moc"
