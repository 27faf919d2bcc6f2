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

    m_statusItem = new QSystemTrayIcon(this);
    connect(m_statusItem, &QSystemTrayIcon::activated, this, &AppDelegate::statusItemClicked);

    m_dock = new DockPanelController(m_store, m_projects, m_dayStart, Screen(Screen::Kind::main), std::nullopt, this);

    // Each subscription delivers on a later turn of the event loop, so a redraw
    // reads the values the store has just stored.
    connect(m_store, &AccountStore::changed, this, &AppDelegate::updateStatusItem, Qt::QueuedConnection);
    m_dock->panel()->installEventFilter(this);
    auto *settings = new SettingsWatcher(this);
    connect(settings, &SettingsWatcher::changed, this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);

    updateStatusItem();
    // Shown once it has an image, so the tray never gets an empty item.
    m_statusItem->show();
}

void AppDelegate::applicationShouldHandleReopen()
{
    if (!m_dock->panel()->isVisible())
        toggleDock(false);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop switched between light and dark: the image follows its text
    // colour. Every window of the application hears of a new palette.
    if (watched == m_dock->panel() && event->type() == QEvent::ApplicationPaletteChange)
        QMetaObject::invokeMethod(this, &AppDelegate::updateStatusItem, Qt::QueuedConnection);
    return false;
}

void AppDelegate::updateStatusItem()
{
    if (!m_statusItem || !m_store)
        return;
    QList<StatusIconRenderer::Segment> segments;
    for (const Account &account : m_store->accounts().mid(0, menuAccountCount)) {
        segments.append({account.badge, m_store->menuValue(account.id, MenuMetric::session),
                         m_store->menuValue(account.id, MenuMetric::weekly),
                         m_store->menuValue(account.id, m_store->menuMetric()), m_store->isStale(account.id)});
    }
    const QScreen *screen = ScreenChoice::screenOf(*m_statusItem);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const StatusIconRenderer::Panel panel{QGuiApplication::palette().color(QPalette::WindowText),
                                          screen ? screen->devicePixelRatio() : 1.0};
    m_statusItem->setIcon(QIcon(QPixmap::fromImage(StatusIconRenderer::image(segments, m_store->menuStyle(), panel))));
    m_statusItem->setToolTip(statusToolTip());
}

QString AppDelegate::statusToolTip() const
{
    QStringList lines;
    for (const Account &account : m_store->accounts())
        lines.append(toolTipLine(account));
    return StatusToolTip::text(lines);
}

QString AppDelegate::toolTipLine(const Account &account) const
{
    return StatusToolTip::line(account.name, m_store->menuValue(account.id, MenuMetric::session),
                               m_store->menuValue(account.id, MenuMetric::weekly), m_store->isStale(account.id));
}

void AppDelegate::statusItemClicked(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        showQuitMenu();
        return;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        // A tray host that draws the icon itself is another application: the
        // press closed the dock already, and this click is the same toggle.
        if (m_dock->closedByOutsidePressJustNow())
            return;
        toggleDock(false);
        return;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return;
    }
}

void AppDelegate::showQuitMenu()
{
    auto *menu = new QMenu;
    QAction *quitItem = menu->addAction(QStringLiteral("Quit Quotaring"), this, &AppDelegate::quit);
    quitItem->setShortcut(QKeySequence::Quit);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    const QRect area = m_statusItem->geometry();
    menu->popup(area.isValid() ? area.bottomLeft() : QCursor::pos());
}

void AppDelegate::quit()
{
    QCoreApplication::quit();
}

void AppDelegate::toggleDock(bool atMouse)
{
    if (m_dock->panel()->isVisible()) {
        m_dock->close();
        return;
    }
    m_dock->show(atMouse ? ScreenChoice::screenAtMouse() : ScreenChoice::screenOf(*m_statusItem));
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
