#include "dockpanelcontroller.h"

#include "accountchanges.h"
#include "accountstore.h"
#include "compositorwatcher.h"
#include "daystart.h"
#include "desktoppanels.h"
#include "docknavigation.h"
#include "dockpanelrules.h"
#include "dockplacement.h"
#include "dockringmodel.h"
#include "freedmemory.h"
#include "monitorwatcher.h"
#include "onceperturn.h"
#include "outsidepresswatcher.h"
#include "projectstore.h"
#include "taskbarhint.h"
#include "windowshape.h"
#include "x11connection.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

namespace {
const QString moduleRoot = QStringLiteral("qrc:/qt/qml");
const QUrl dockViewSource(moduleRoot + QStringLiteral("/Quotaring/dock/DockView.qml"));
constexpr qreal stripRadius = 22;
constexpr qreal bubbleRadius = 16;
constexpr int contentDelayMilliseconds = 250;
constexpr int settleMilliseconds = 150;
}

DockPanelController::DockPanelController(AccountStore *store, ProjectStore *projects, DayStart *dayStart,
                                         const Screen &screen, std::optional<DockTarget> selection, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_projects(projects),
      m_dayStart(dayStart),
      m_view(new DockNavigation(screen, selection, this)),
      m_rings(new DockRingModel(this)),
      m_changes(new AccountChanges(store, this)),
      m_presses(new OutsidePressWatcher(this)),
      m_compositor(new CompositorWatcher(this)),
      m_monitors(new MonitorWatcher(this)),
      m_compositorPlaces(qtX11Connection() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
{
    followStore();
    // Read on a later turn of the event loop, like every view of the store.
    connect(m_store, &AccountStore::changed, new OncePerTurn([this] { followStore(); }, this), &OncePerTurn::request);
    m_view->setCloseAction([self = QPointer(this)] {
        if (self)
            self->close();
    });

    connect(m_presses, &OutsidePressWatcher::pressedOutside, this, [this] {
        m_outsidePress.start();
        closeLater();
    });
    connect(m_compositor, &CompositorWatcher::compositingChanged, this, &DockPanelController::followCompositor);
    connect(m_view, &DockNavigation::areasChanged, this, &DockPanelController::updateShape);
    connect(m_monitors, &MonitorWatcher::changed, this, &DockPanelController::followMonitors);
    // Nobody sees the dock before the first click: the tray icons are
    // embedded and drawn first, then the window is made ahead of that click.
    QTimer::singleShot(contentDelayMilliseconds, this, &DockPanelController::prepareContent);
}

DockPanelController::~DockPanelController() = default;

QQuickView *DockPanelController::panel()
{
    if (m_panel)
        return m_panel.get();
    m_panel = std::make_unique<QQuickView>();
    m_panel->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    // What screen readers and window lists call it.
    m_panel->setTitle(QStringLiteral("Quotaring"));
    QSurfaceFormat format = m_panel->format();
    format.setAlphaBufferSize(8);
    m_panel->setFormat(format);
    m_panel->setColor(Qt::transparent);
    // Hidden, the dock needs no scene graph or graphics resources where the
    // renderer can let them go: it is shown rarely and is cheap to draw again.
    m_panel->setPersistentGraphics(false);
    m_panel->setPersistentSceneGraph(false);
    m_panel->setResizeMode(QQuickView::SizeRootObjectToView);
    m_panel->resize(DockPlacement::panelWidth, 600);
    m_panel->engine()->addImportPath(moduleRoot);
    // A window manager moves a window in steps (first into its frame, then to
    // where it goes): the panel is fitted once the steps have stopped.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, &DockPanelController::followWindowManager);
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(m_panel.get(), changed, m_settle, qOverload<>(&QTimer::start));
    m_lostActive = new QTimer(this);
    m_lostActive->setSingleShot(true);
    m_lostActive->setInterval(m_keyboardPatience);
    connect(m_lostActive, &QTimer::timeout, this, &DockPanelController::close);
    return m_panel.get();
}

void DockPanelController::loadContent()
{
    if (panel()->rootObject())
        return;
    m_panel->setInitialProperties({{QStringLiteral("view"), QVariant::fromValue(m_view)},
                                   {QStringLiteral("rings"), QVariant::fromValue(m_rings)},
                                   {QStringLiteral("accountStore"), QVariant::fromValue<QObject *>(m_store)},
                                   {QStringLiteral("projectStore"), QVariant::fromValue<QObject *>(m_projects)},
                                   {QStringLiteral("dayStart"), QVariant::fromValue<QObject *>(m_dayStart)}});
    m_panel->setSource(dockViewSource);
    for (const QQmlError &error : m_panel->errors())
        qWarning("%s", qPrintable(error.toString()));
    followCompositor();
}

void DockPanelController::prepareContent()
{
    if (panel()->rootObject())
        return;
    loadContent();
    // A frame drawn off screen builds the scene graph, which is most of the
    // time the first opening would otherwise take.
    m_panel->grabWindow();
}

void DockPanelController::followCompositor()
{
    m_view->setCompositing(m_compositor->compositing());
    updateShape();
}

void DockPanelController::followWindowManager()
{
    // A compositor that centres what it places (sway) moves the panel again
    // after each request, each time nearer a fit; then it stays where it was put.
    constexpr int maxRefits = 6;
    if (!m_panel->isVisible() || !m_screen || m_refits >= maxRefits)
        return;
    const QRect actual =
        placedDeviceGeometry(*m_panel).value_or(scaleOf(*m_screen).toDevice(m_panel->geometry()));
    // A Wayland compositor chooses the output (sway: the focused one), which
    // X11 does not tell beforehand: the dock fits itself to the one it got.
    if (m_compositorPlaces)
        followOutput(actual);
    const DockPlacement::Scale scale = scaleOf(*m_screen);
    // An X11 window manager may first place it by itself, whatever was asked
    // (fluxbox does so with a utility window): it is asked once more. A
    // Wayland compositor's own rules are kept.
    const bool askAgain = m_refits == 0 && !m_compositorPlaces;
    const QRect fitted = askAgain ? m_asked : DockPlacement::refit(m_asked, actual, m_usable);
    if (scale.toLogical(fitted) == scale.toLogical(actual))
        return;
    ++m_refits;
    m_asked = fitted;
    place(scale.toLogical(fitted));
}

void DockPanelController::place(const QRect &frame)
{
    // Qt converts to device pixels with the window's screen, which follows
    // where the window manager put the window: it must be the dock's own.
    m_panel->setScreen(m_screen);
    m_panel->setGeometry(frame);
}

void DockPanelController::followMonitors()
{
    if (!isShown() || !m_screen)
        return;
    // Gone or changed: the dock's place on it is gone.
    const std::optional<QRect> now = MonitorWatcher::deviceGeometry(m_screen->name());
    if (now && *now != scaleOf(*m_screen).toDevice(m_screen->geometry()))
        closeLater();
}

DockRing DockPanelController::ringOf(const Account &account) const
{
    const auto entry = m_store->runtimeTable().constFind(account.id);
    const std::optional<AccountRuntime> runtime =
        entry == m_store->runtimeTable().cend() ? std::nullopt : std::optional(*entry);
    return DockRing::make(account, m_store->menuValue(account.id, m_store->menuMetric()),
                          m_store->isStale(account.id), runtime,
                          {m_store->menuValue(account.id, MenuMetric::session),
                           m_store->menuValue(account.id, MenuMetric::weekly)});
}

void DockPanelController::followStore()
{
    const AccountChanges::Taken changed = m_changes->take();
    if (!changed.all) {
        for (const QUuid &id : changed.ids) {
            if (const std::optional<int> row = m_rings->rowOf(id))
                m_rings->setRing(*row, ringOf(m_store->accounts().at(*row)));
        }
        return;
    }
    QList<DockRing> rings;
    for (const Account &account : m_store->accounts())
        rings.append(ringOf(account));
    m_view->setAccounts(m_store->accounts());
    m_rings->setRings(rings);
}

void DockPanelController::show(QScreen *screen, std::optional<QPoint> tray)
{
    QScreen *target = screen ? screen : QGuiApplication::primaryScreen();
    if (!target)
        return;
    loadContent();
    m_tray = tray;
    m_refits = 0;
    useScreen(target);
    place(scaleOf(*target).toLogical(m_asked));
    skipTaskbarAndPager(m_panel.get());

    QQuickItem *root = m_panel->rootObject();
    if (root)
        root->setOpacity(0);
    m_panel->show();
    // The window manager may also move it without Qt noticing.
    m_settle->start();
    updateShape();
    m_panel->requestActivate();
    // The keyboard starts at the first control, the strip's first item.
    if (QQuickItem *first = root ? root->nextItemInFocusChain(true) : nullptr)
        first->forceActiveFocus(Qt::TabFocusReason);
    if (root) {
        delete m_fade;
        m_fade = new QPropertyAnimation(root, "opacity", this);
        m_fade->setDuration(m_fadeDuration);
        m_fade->setEndValue(1.0);
        m_fade->start(QAbstractAnimation::DeleteWhenStopped);
    }

    m_panel->installEventFilter(this);
    m_presses->setWatching(true);
    // The loss of the keyboard from the last closing may still be on its way
    // (Qt waits for a focus that may follow): before this showing has had the
    // keyboard, a loss closes the dock only if the keyboard does not come.
    m_activeSinceShow = false;
    m_resignObserver = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState state) {
                                   if (state == Qt::ApplicationActive) {
                                       m_activeSinceShow = true;
                                       m_lostActive->stop();
                                   } else if (m_activeSinceShow) {
                                       closeLater();
                                   } else {
                                       m_lostActive->start();
                                   }
                               });
}

void DockPanelController::useScreen(QScreen *screen)
{
    const DockPlacement::Scale scale = scaleOf(*screen);
    m_usable = usableDeviceArea(*screen);
    const DockPlacement::Placement placement =
        DockPlacement::place(m_usable, m_tray ? std::optional(scale.toDevice(*m_tray)) : std::nullopt, scale.ratio);
    m_view->setEdge(placement.edge);
    m_screen = screen;
    m_asked = placement.frame;
    // When the monitor goes away or changes, the dock's place on it is gone.
    unwatchScreen();
    m_screenObservers = {connect(screen, &QScreen::geometryChanged, this, &DockPanelController::closeLater),
                         connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen *removed) {
                             if (removed == m_screen)
                                 closeLater();
                         })};
}

void DockPanelController::unwatchScreen()
{
    for (QMetaObject::Connection &observer : m_screenObservers) {
        disconnect(observer);
        observer = {};
    }
}

void DockPanelController::followOutput(const QRect &actual)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> monitors;
    for (const QScreen *screen : screens)
        monitors.append(scaleOf(*screen).toDevice(screen->geometry()));
    const std::optional<qsizetype> landed = DockPlacement::monitorOf(monitors, actual);
    if (landed && screens[*landed] != m_screen)
        useScreen(screens[*landed]);
}

void DockPanelController::close()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    m_panel->hide();
    // A Wayland compositor applies its rules to an X11 window once, when it
    // first shows (sway's for_window): there every opening is a fresh window.
    if (m_compositorPlaces) {
        m_panel->destroy();
        m_shape = {};
    }
    m_panel->removeEventFilter(this);
    m_presses->setWatching(false);
    disconnect(m_resignObserver);
    m_resignObserver = {};
    m_lostActive->stop();
    unwatchScreen();
    // After the event that closed it, and only if no show came first.
    QTimer::singleShot(0, this, [this] {
        if (!m_panel->isVisible())
            releaseMemory();
    });
}

void DockPanelController::releaseMemory()
{
    m_panel->releaseResources();
    m_panel->engine()->collectGarbage();
    giveBackFreedMemory();
}

void DockPanelController::setKeyboardPatience(int milliseconds)
{
    m_keyboardPatience = milliseconds;
    if (m_lostActive)
        m_lostActive->setInterval(milliseconds);
}

void DockPanelController::closeLater()
{
    // After the event that triggered it has been handled.
    QTimer::singleShot(0, this, &DockPanelController::close);
}

bool DockPanelController::editingText() const
{
    const QQuickItem *focus = m_panel->activeFocusItem();
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

bool DockPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    QObject *popup = m_view->openPopup();
    switch (escapeAction(key, watched == m_panel.get(), editingText(), popup != nullptr)) {
    case EscapeAction::passOn:
        return false;
    case EscapeAction::closePopup:
        QMetaObject::invokeMethod(popup, "close");
        return true;
    case EscapeAction::closeDock:
        close();
        return true;
    }
    return false;
}

bool DockPanelController::isShown() const
{
    return m_panel && m_panel->isVisible();
}

bool DockPanelController::closedByOutsidePressJustNow() const
{
    // The press on a tray icon that another program draws closes the dock
    // first; the icon's own click that follows must not open it again.
    constexpr qint64 clickMilliseconds = 500;
    return m_outsidePress.isValid() && !m_outsidePress.hasExpired(clickMilliseconds);
}

void DockPanelController::updateShape()
{
    const QQuickItem *root = m_panel ? m_panel->rootObject() : nullptr;
    if (!root || !m_panel->isVisible())
        return;
    const QRegion outline =
        dockOutline(m_view->stripArea(), stripRadius, m_view->bubbleArea(), m_view->bubbleArrowY(), bubbleRadius);
    if (outline == m_shape && m_compositor->compositing() == m_shapedForCompositing)
        return;
    m_shape = outline;
    m_shapedForCompositing = m_compositor->compositing();
    setWindowShape(m_panel.get(), m_shapedForCompositing ? std::nullopt : std::optional(outline), outline);
}
