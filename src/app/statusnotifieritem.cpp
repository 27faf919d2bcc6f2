#include "statusnotifieritem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtEndian>

#include <algorithm>

namespace {

// One image as hosts take it: ARGB32 pixels in network byte order.
struct SniImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using SniImages = QList<SniImage>;

struct SniToolTip {
    QString iconName;
    SniImages images;
    QString title;
    QString text;
};

}

Q_DECLARE_METATYPE(SniImage)
Q_DECLARE_METATYPE(SniToolTip)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const SniImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

// The icon at each size it offers, square; hosts scale the nearest to their
// panel's icon size.
SniImages imagesOf(const QIcon &icon)
{
    SniImages images;
    if (icon.isNull())
        return images;
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(22, 22), QSize(48, 48)};
    for (const QSize &size : std::as_const(sizes)) {
        const QImage drawn = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        const int side = std::max(drawn.width(), drawn.height());
        if (side == 0)
            continue;
        QImage square(side, side, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        painter.drawImage((side - drawn.width()) / 2, (side - drawn.height()) / 2, drawn);
        painter.end();
        SniImage image{side, side, QByteArray(side * side * 4, Qt::Uninitialized)};
        qToBigEndian<quint32>(square.constBits(), side * side, image.pixels.data());
        images.append(image);
    }
    return images;
}

// Each item's name on the bus, in the form hosts expect. Qt names its own
// items and their connections "org.kde.StatusNotifierItem-<pid>-<count>", and
// makes one whenever it is asked whether there is a tray: a name of that form
// would be taken over, and its connection closed, by Qt.
QString nextServiceName()
{
    static int made = 0;
    return QStringLiteral("org.kde.StatusNotifierItem-%1-quotaring%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++made);
}

}

// What the bus sees of an item.
class StatusNotifierAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(SniImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(SniImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(SniImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierAdaptor(StatusNotifierItem *item) : QDBusAbstractAdaptor(item), m_item(item)
    {
        connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierAdaptor::NewIcon);
        connect(item, &StatusNotifierItem::toolTipChanged, this, &StatusNotifierAdaptor::NewToolTip);
        connect(item, &StatusNotifierItem::titleChanged, this, &StatusNotifierAdaptor::NewTitle);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    // Hosts remember by this which items the user hid, so it stays the
    // application's, as Qt's own items have it.
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return {}; }
    SniImages noImages() const { return {}; }
    SniImages iconPixmap() const { return imagesOf(m_item->icon()); }
    SniToolTip toolTip() const { return {{}, {}, m_item->toolTip(), {}}; }
    bool itemIsMenu() const { return false; }
    // No exported menu: hosts ask for it through ContextMenu.
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

public slots:
    void Activate(int, int) { emit m_item->activated(QSystemTrayIcon::Trigger); }
    void SecondaryActivate(int, int) { emit m_item->activated(QSystemTrayIcon::MiddleClick); }
    void ContextMenu(int, int) { emit m_item->activated(QSystemTrayIcon::Context); }
    void Scroll(int, const QString &) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};

bool StatusNotifierItem::hostAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(watcherService).value();
}

StatusNotifierItem::StatusNotifierItem(QObject *parent)
    : StatusItem(parent), m_serviceName(nextServiceName()),
      m_watcher(new QDBusServiceWatcher(watcherService, QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForRegistration, this))
{
    qDBusRegisterMetaType<SniImage>();
    qDBusRegisterMetaType<SniImages>();
    qDBusRegisterMetaType<SniToolTip>();
    new StatusNotifierAdaptor(this);
    // A watcher that starts anew (the panel restarted) knows no items.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (m_visible)
            registerWithWatcher();
    });
}

StatusNotifierItem::~StatusNotifierItem()
{
    hide();
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
    emit iconChanged();
}

void StatusNotifierItem::setToolTip(const QString &text)
{
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    emit toolTipChanged();
}

void StatusNotifierItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void StatusNotifierItem::show()
{
    if (m_visible)
        return;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_serviceName);
    if (!bus.isConnected() || !bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors)
        || !bus.registerService(m_serviceName)) {
        QDBusConnection::disconnectFromBus(m_serviceName);
        return;
    }
    m_visible = true;
    registerWithWatcher();
}

void StatusNotifierItem::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    // The item's name leaves the bus with its connection; the watcher then
    // drops the item.
    QDBusConnection::disconnectFromBus(m_serviceName);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                       watcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    QDBusConnection(m_serviceName).asyncCall(call);
}

#include "statusnotifieritem.moc"
