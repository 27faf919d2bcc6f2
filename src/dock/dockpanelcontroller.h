#pragma once

#include "dockpanel.h"
#include "dockring.h"
#include "docktarget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <array>

#include <memory>
#include <optional>

class AccountStore;
class CompositorWatcher;
class MonitorWatcher;
class AccountChanges;
class OutsidePressWatcher;
class DayStart;
class ProjectStore;
class DockRingModel;
class DockNavigation;
class QPropertyAnimation;
class QQuickView;
class QScreen;
class QTimer;

// Owns the dock window for the whole run: made once, hidden; shown on a screen
// at its right edge with a short fade, hidden again on request, on Escape, or
// when another application takes over. Hiding keeps the page and selection.
class DockPanelController : public QObject, public DockPanel
{
    Q_OBJECT

public:
    // The stores are the shared environment of every page in the dock.
    DockPanelController(AccountStore *store, ProjectStore *projects, DayStart *dayStart, const Screen &screen,
                        std::optional<DockTarget> selection, QObject *parent = nullptr);
    ~DockPanelController() override;

    // Places the panel on the screen (the primary one when none is given) at
    // the right edge of the part no panel covers, its content hanging from the
    // edge nearest the tray's point, brings it to the front and installs the
    // closing triggers. Only while hidden.
    void show(QScreen *screen, std::optional<QPoint> tray = std::nullopt) override;
    // Hides the panel and removes the closing triggers; nothing while hidden.
    void close() override;
    bool isShown() const override;

    // Made on first use, or ahead of it a moment after start-up.
    QQuickView *panel();
    DockNavigation *view() const { return m_view; }
    DockRingModel *rings() const { return m_rings; }

    void setFadeDuration(int milliseconds) { m_fadeDuration = milliseconds; }
    // How long a new showing waits for the keyboard it asked for.
    void setKeyboardPatience(int milliseconds);
    // Whether a press outside the dock closed it a moment ago.
    bool closedByOutsidePressJustNow() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window takes the dock's outline for input, and without a compositor
    // also for drawing.
    void updateShape();
    void followCompositor();
    // Where the window manager put the panel somewhere else than asked, fits
    // it into the usable area from there.
    void followWindowManager();
    // Makes the screen the dock's own: its usable area, the frame to ask for
    // there and the edge nearest the tray, and closing when it goes away.
    void useScreen(QScreen *screen);
    void unwatchScreen();
    // Takes the screen the compositor put the dock on (frame in device pixels).
    void followOutput(const QRect &actual);
    // Asks for the frame, in Qt's pixels of the dock's screen.
    void place(const QRect &frame);
    // Closes the dock when the X server's monitor of its screen changed.
    void followMonitors();

    // Builds the window's content, at the first show if nothing did before.
    void loadContent();
    // Builds and draws the content a moment after start-up, so that the tray
    // icons do not wait for it and the first show finds it ready.
    void prepareContent();
    // Brings the navigation and the rings in step with the store: all of them
    // after a change of the list, else the rings of the accounts whose entries changed.
    void followStore();
    DockRing ringOf(const Account &account) const;
    void closeLater();
    // Gives back what the hidden window holds.
    void releaseMemory();
    bool editingText() const;

    AccountStore *m_store;
    ProjectStore *m_projects;
    DayStart *m_dayStart;
    DockNavigation *m_view;
    DockRingModel *m_rings;
    AccountChanges *m_changes;
    std::unique_ptr<QQuickView> m_panel;
    QPointer<QPropertyAnimation> m_fade;
    QMetaObject::Connection m_resignObserver;
    std::array<QMetaObject::Connection, 2> m_screenObservers;
    OutsidePressWatcher *m_presses;
    CompositorWatcher *m_compositor;
    MonitorWatcher *m_monitors;
    QElapsedTimer m_outsidePress;
    QRegion m_shape;
    // Where the dock is asked to be, in device pixels: Qt's own pixels have an
    // origin and a ratio per screen, so they are converted with the dock's
    // screen only.
    QPointer<QScreen> m_screen;
    QRect m_usable;
    std::optional<QPoint> m_tray;
    QRect m_asked;
    QTimer *m_settle = nullptr;
    // Whether this showing has had the keyboard yet; see show().
    bool m_activeSinceShow = false;
    QTimer *m_lostActive = nullptr;
    int m_refits = 0;
    bool m_shapedForCompositing = true;
    // Under XWayland, where the compositor places windows by its own rules.
    bool m_compositorPlaces;
    int m_fadeDuration = 140;
    // Long enough for a busy X server to hand over the keyboard.
    int m_keyboardPatience = 1500;
};
