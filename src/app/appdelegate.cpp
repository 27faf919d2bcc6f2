#include "appdelegate.h"

#include "accountstore.h"
#include "daystart.h"
#include "dockpanelcontroller.h"
#include "hotkey.h"
#include "hotkeysetting.h"
#include "migration.h"
#include "projectstore.h"
#include "screenchoice.h"
#include "settingswatcher.h"
#include "statusiconengine.h"
#include "statusiconrenderer.h"
#include "statustooltip.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QQuickView>
#include <QScreen>

namespace {
constexpr int menuAccountCount = 3;
}

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

AppDelegate::~AppDelegate()
{
    // Each object uses those made before it, so they go in the reverse order.
    delete m_dock;
    delete m_dayStart;
    delete m_projects;
    delete m_store;
}

void AppDelegate::applicationDidFinishLaunching()
{
    migrateFromPreviousProduct();
    m_store = new AccountStore(this);
    m_projects = new ProjectStore(this);
    m_dayStart = new DayStart(*m_store, {}, this);

    m_dock = new DockPanelController(m_store, m_projects, m_dayStart, Screen(Screen::Kind::main), std::nullopt, this);

    // Each subscription delivers on a later turn of the event loop, so a redraw
    // reads the values the store has just stored.
    connect(m_store, &AccountStore::changed, this, &AppDelegate::scheduleStatusUpdate);
    qApp->installEventFilter(this);
    auto *settings = new SettingsWatcher(this);
    connect(settings, &SettingsWatcher::changed, this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);

    updateStatusItem();
}

void AppDelegate::applicationShouldHandleReopen()
{
    if (!m_dock->panel()->isVisible())
        toggleDock(false);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop switched between light and dark: the image follows its text
    // colour. The application object hears of every new palette first.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        scheduleStatusUpdate();
    return false;
}

void AppDelegate::scheduleStatusUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(this, &AppDelegate::updateStatusItem, Qt::QueuedConnection);
}

QSystemTrayIcon *AppDelegate::addStatusItem()
{
    auto *item = new QSystemTrayIcon(this);
    connect(item, &QSystemTrayIcon::activated, this,
            [this, item](QSystemTrayIcon::ActivationReason reason) { statusItemClicked(item, reason); });
    m_statusItems.append(item);
    m_shown.append(Shown{});
    return item;
}

void AppDelegate::updateStatusItem()
{
    m_updateScheduled = false;
    if (!m_store)
        return;
    const MenuStyle style = m_store->menuStyle();
    const QColor label = QGuiApplication::palette().color(QPalette::WindowText);
    QList<Shown> wanted;
    for (const Account &account : m_store->accounts().mid(0, menuAccountCount)) {
        const StatusIconRenderer::Segment segment{
            account.badge, m_store->menuValue(account.id, MenuMetric::session),
            m_store->menuValue(account.id, MenuMetric::weekly), m_store->menuValue(account.id, m_store->menuMetric()),
            m_store->isStale(account.id)};
        // The icon engine draws at the slot's own device pixel ratio.
        wanted.append(Shown{segment, style, label, 1, toolTipLine(account)});
    }
    if (wanted.isEmpty()) {
        const QScreen *screen = m_statusItems.isEmpty() ? nullptr : ScreenChoice::screenOf(*m_statusItems.first());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // The fallback symbol does not depend on the style.
        wanted.append(Shown{std::nullopt, MenuStyle::ringsAndPercent, label, screen ? screen->devicePixelRatio() : 1.0,
                       StatusToolTip::empty()});
    }

    // Items beyond the wanted number go from the end and new ones are added
    // after the others, in account order: the items already in the tray keep
    // their objects and places, and only what changed is sent to the host.
    while (m_statusItems.size() > wanted.size()) {
        QSystemTrayIcon *item = m_statusItems.takeLast();
        m_shown.removeLast();
        item->hide();
        item->deleteLater();
    }

    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // Each new item goes to the tray before the next is made, so the
        // first one is there as early as it can be.
        QSystemTrayIcon *item = i < m_statusItems.size() ? m_statusItems[i] : addStatusItem();
        Shown &before = m_shown[i];
        const Shown &now = wanted[i];
        if (item->icon().isNull() || now.segment != before.segment || now.style != before.style
            || now.label != before.label || now.devicePixelRatio != before.devicePixelRatio) {
            item->setIcon(now.segment ? QIcon(new StatusIconEngine(*now.segment, now.style, now.label))
                                      : QIcon(QPixmap::fromImage(StatusIconRenderer::image(
                                            {}, now.style, {now.label, now.devicePixelRatio}))));
        }
        if (now.toolTip != before.toolTip)
            item->setToolTip(now.toolTip);
        before = now;
        // Shown once it has an image, so the tray never gets an empty item.
        if (!item->isVisible())
            item->show();
    }
    emit statusItemUpdated();
}

QString AppDelegate::toolTipLine(const Account &account) const
{
    return StatusToolTip::line(account.name, m_store->menuValue(account.id, MenuMetric::session),
                               m_store->menuValue(account.id, MenuMetric::weekly), m_store->isStale(account.id));
}

void AppDelegate::statusItemClicked(QSystemTrayIcon *item, QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        showQuitMenu(item);
        return;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        // A tray host that draws the icon itself is another application: the
        // press closed the dock already, and this click is the same toggle.
        if (m_dock->closedByOutsidePressJustNow())
            return;
        toggleDock(false, item);
        return;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return;
    }
}

void AppDelegate::showQuitMenu(const QSystemTrayIcon *item)
{
    auto *menu = new QMenu;
    QAction *quitItem = menu->addAction(QStringLiteral("Quit Quotaring"), this, &AppDelegate::quit);
    quitItem->setShortcut(QKeySequence::Quit);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    const QRect area = item->geometry();
    menu->popup(area.isValid() ? area.bottomLeft() : QCursor::pos());
}

void AppDelegate::quit()
{
    QCoreApplication::quit();
}

void AppDelegate::toggleDock(bool atMouse, const QSystemTrayIcon *item)
{
    if (m_dock->panel()->isVisible()) {
        m_dock->close();
        return;
    }
    if (!item && !m_statusItems.isEmpty())
        item = m_statusItems.first();
    QScreen *screen = nullptr;
    if (atMouse)
        screen = ScreenChoice::screenAtMouse();
    else if (item)
        screen = ScreenChoice::screenOfClick(*item);
    m_dock->show(screen, ScreenChoice::trayPoint(item));
    m_store->refreshIfStale();
}

void AppDelegate::followHotKeySetting()
{
    const bool on = hotkeyEnabled();
    if (m_hotKeySetting == on)
        return;
    m_hotKeySetting = on;
    setHotKeyEnabled(on);
}

void AppDelegate::setHotKeyEnabled(bool on)
{
    // The old key is let go first, so the new grab is not undone by its release.
    m_hotKey.reset();
    if (on) {
        m_hotKey = HotKey::create(controlOptionT, [self = QPointer(this)] {
            if (self)
                self->toggleDock(true);
        });
    }
}
