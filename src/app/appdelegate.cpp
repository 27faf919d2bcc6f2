#include "appdelegate.h"

#include "accountchanges.h"
#include "accountstore.h"
#include "daystart.h"
#include "freedmemory.h"
#include "hotkey.h"
#include "hotkeysetting.h"
#include "hotkeystatus.h"
#include "migration.h"
#include "projectstore.h"
#include "screenchoice.h"
#include "settingswatcher.h"
#include "statusiconengine.h"
#include "statusiconrenderer.h"
#include "statustooltip.h"
#include "traycolors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int menuAccountCount = 3;
}

QImage AppDelegate::fallbackImage(const Shown &shown)
{
    const QImage image = StatusIconRenderer::image({}, shown.style, {shown.label, shown.devicePixelRatio});
    return shown.halo == StatusSquareIcon::Halo::none ? image : StatusSquareIcon::outlined(image, shown.halo);
}

AppDelegate::AppDelegate(LoadDock loadDock, QObject *parent) : QObject(parent), m_loadDock(std::move(loadDock)) {}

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
    m_changes = new AccountChanges(m_store, this);
    m_projects = new ProjectStore(this);
    m_dayStart = new DayStart(*m_store, {}, this);

    // Each subscription delivers on a later turn of the event loop, so a redraw
    // reads the values the store has just stored.
    connect(m_store, &AccountStore::changed, m_statusUpdate, &OncePerTurn::request);
    // A refresh's transfers and decoding free far more than the readings keep.
    connect(m_store, &AccountStore::isRefreshingChanged, this, [this] {
        if (!m_store->isRefreshing())
            giveBackFreedMemory();
    });
    qApp->installEventFilter(this);
    auto *settings = new SettingsWatcher(this);
    connect(settings, &SettingsWatcher::changed, this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &AppDelegate::followHotKeySetting, Qt::QueuedConnection);
    // The settings screen asks again once the user may have freed the key.
    connect(&HotKeyStatus::instance(), &HotKeyStatus::retryRequested, this, [this] {
        if (hotkeyEnabled())
            setHotKeyEnabled(true);
    });

    updateStatusItem();
    // The dock's libraries load while the tray host embeds the icons.
    QTimer::singleShot(0, this, [this] { dock(); });
}

DockPanel *AppDelegate::dock()
{
    if (m_dock || !m_loadDock)
        return m_dock;
    const Result<MakeDockPanel, QString> loaded = std::exchange(m_loadDock, {})();
    if (!loaded) {
        std::fprintf(stderr, "Quotaring: the dock could not be loaded: %s\n", qPrintable(loaded.error()));
        return nullptr;
    }
    m_dock = loaded.value()(m_store, m_projects, m_dayStart, this);
    return m_dock;
}

void AppDelegate::applicationShouldHandleReopen()
{
    if (dock() && !m_dock->isShown())
        toggleDock(false);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop switched between light and dark: the tray may publish new
    // colours. The application object hears of every new palette first.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        m_trayLabel.reset();
        m_statusUpdate->request();
    }
    return false;
}

StatusItem *AppDelegate::addStatusItem()
{
    StatusItem *item = StatusItem::create(this);
    connect(item, &StatusItem::activated, this,
            [this, item](QSystemTrayIcon::ActivationReason reason) { statusItemClicked(item, reason); });
    connect(item, &StatusItem::trayRestarted, this, [this] {
        m_remakeItems = true;
        m_statusUpdate->request();
    });
    m_statusItems.append(item);
    m_shown.append(Shown{});
    return item;
}

void AppDelegate::updateStatusItem()
{
    if (!m_store)
        return;
    const MenuStyle style = m_store->menuStyle();
    const AccountChanges::Taken changed = m_changes->take();
    // The tray's own text colour when it publishes one, else light ink (the
    // application's palette says nothing of the panel's), always with a rim
    // of the other lightness: a panel given its own background colour keeps
    // publishing its theme's text colour. Asking costs round trips to the X
    // server, so it is asked at a refresh's end, a change of the list and of
    // the desktop's palette, not at every answer.
    if (changed.all || !m_trayLabel)
        m_trayLabel = trayTextColour().value_or(StatusSquareIcon::haloLabel);
    const QColor label = *m_trayLabel;
    const StatusSquareIcon::Halo halo = StatusSquareIcon::haloFor(label);
    // Every item's tooltip names every account, those without an item too;
    // an answer makes its own account's line again.
    if (changed.all)
        m_toolTipLines.clear();
    for (const QUuid &id : changed.ids)
        m_toolTipLines.remove(id);
    QStringList lines;
    for (const Account &account : m_store->accounts()) {
        auto line = m_toolTipLines.find(account.id);
        if (line == m_toolTipLines.end())
            line = m_toolTipLines.insert(account.id, toolTipLine(account));
        lines.append(*line);
    }
    const QString toolTip = lines.isEmpty() ? StatusToolTip::empty() : lines.join(QLatin1Char('\n'));
    QList<Shown> wanted;
    for (const Account &account : m_store->accounts().mid(0, menuAccountCount)) {
        const StatusIconRenderer::Segment segment{
            account.badge, m_store->menuValue(account.id, MenuMetric::session),
            m_store->menuValue(account.id, MenuMetric::weekly), m_store->menuValue(account.id, m_store->menuMetric()),
            m_store->isStale(account.id)};
        // The icon engine draws at the slot's own device pixel ratio.
        wanted.append(Shown{segment, style, label, halo, 1, toolTip, StatusItem::titleFor(account.name)});
    }
    if (wanted.isEmpty()) {
        const QScreen *screen = m_statusItems.isEmpty() ? nullptr : ScreenChoice::screenOf(*m_statusItems.first());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // The fallback symbol does not depend on the style.
        wanted.append(Shown{std::nullopt, MenuStyle::ringsAndPercent, label, halo,
                            screen ? screen->devicePixelRatio() : 1.0, toolTip, StatusItem::titleFor(std::nullopt)});
    }

    // Tray hosts put each new icon left of the others, so the items are made
    // anew whenever their number changes, the last account's first: they
    // then read left to right in account order; the same after the tray
    // restarted. While the number holds, each keeps its object and place, and
    // only what changed is sent to the host.
    if (m_statusItems.size() != wanted.size() || std::exchange(m_remakeItems, false)) {
        for (StatusItem *item : std::as_const(m_statusItems)) {
            item->hide();
            item->deleteLater();
        }
        m_statusItems.clear();
        m_shown.clear();
        for (qsizetype i = 0; i < wanted.size(); ++i)
            addStatusItem();
    }

    for (qsizetype i = wanted.size() - 1; i >= 0; --i) {
        StatusItem *item = m_statusItems[i];
        Shown &before = m_shown[i];
        const Shown &now = wanted[i];
        if (item->icon().isNull() || now.segment != before.segment || now.style != before.style
            || now.label != before.label || now.halo != before.halo || now.devicePixelRatio != before.devicePixelRatio) {
            item->setIcon(now.segment ? QIcon(new StatusIconEngine(*now.segment, now.style, now.label, now.halo))
                                      : QIcon(QPixmap::fromImage(fallbackImage(now))));
        }
        if (now.toolTip != before.toolTip)
            item->setToolTip(now.toolTip);
        if (now.title != before.title)
            item->setTitle(now.title);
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

void AppDelegate::statusItemClicked(StatusItem *item, QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        showQuitMenu(item);
        return;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        // A tray host that draws the icon itself is another application: the
        // press closed the dock already, and this click is the same toggle.
        if (m_dock && m_dock->closedByOutsidePressJustNow())
            return;
        toggleDock(false, item);
        return;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return;
    }
}

void AppDelegate::showQuitMenu(const StatusItem *item)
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

void AppDelegate::toggleDock(bool atMouse, const StatusItem *item)
{
    if (!dock())
        return;
    if (m_dock->isShown()) {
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
    using State = HotKeyStatus::State;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    HotKeyStatus::instance().setState(!on ? State::off : m_hotKey ? State::working : x11 ? State::taken : State::unsupported);
}
