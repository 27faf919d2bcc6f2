#pragma once

#include "dockpanel.h"
#include "menuchoices.h"
#include "onceperturn.h"
#include "result.h"
#include "statusiconrenderer.h"
#include "statusitem.h"
#include "statussquareicon.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AccountChanges;
class AccountStore;
class DayStart;
class HotKey;
class ProjectStore;
struct Account;

// The application's one delegate: starts the stores, puts the status items into
// the tray (one square icon per shown account, since tray hosts give every
// icon a square slot), keeps their images and tooltips in step with the
// account store, and turns tray clicks, the hot key and reopen requests into
// showing or hiding the dock. Everything lives from start-up to the end of the
// process.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // Finds how to make the dock; asked once, after the tray icons show.
    using LoadDock = std::function<Result<MakeDockPanel, QString>()>;

    explicit AppDelegate(LoadDock loadDock, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence, once the application object exists.
    void applicationDidFinishLaunching();
    // A second launch of the application: shows the dock when it is hidden.
    void applicationShouldHandleReopen();

    QString toolTipLine(const Account &account) const;
    // Hides the dock when it is visible, else shows it (on the screen under the
    // mouse, or that of the given status item, else of the first) and refreshes
    // stale usage.
    void toggleDock(bool atMouse, const StatusItem *item = nullptr);
    void setHotKeyEnabled(bool on);

    // In account order, which the tray shows left to right; the one fallback
    // item while there are no accounts.
    const QList<StatusItem *> &statusItems() const { return m_statusItems; }
    // Made on first use, or a moment after the tray icons show; none when the
    // dock module could not be loaded.
    DockPanel *dock();
    AccountStore *store() const { return m_store; }
    ProjectStore *projects() const { return m_projects; }
    DayStart *dayStart() const { return m_dayStart; }
    HotKey *hotKey() const { return m_hotKey.get(); }

public slots:
    // Brings the status items' number, images and tooltips in step with the
    // account store, touching only what changed.
    void updateStatusItem();

signals:
    // After every run of updateStatusItem.
    void statusItemUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What an item shows, to leave unchanged items alone.
    struct Shown {
        std::optional<StatusIconRenderer::Segment> segment; // none: the fallback symbol
        MenuStyle style = MenuStyle::ringsAndPercent;
        QColor label;
        StatusSquareIcon::Halo halo = StatusSquareIcon::Halo::none;
        qreal devicePixelRatio = 1;
        QString toolTip;
        QString title;
    };

    StatusItem *addStatusItem();
    // The symbol shown while there are no accounts.
    static QImage fallbackImage(const Shown &shown);
    void statusItemClicked(StatusItem *item, QSystemTrayIcon::ActivationReason reason);
    void showQuitMenu(const StatusItem *item);
    void quit();
    void followHotKeySetting();

    QList<StatusItem *> m_statusItems;
    QList<Shown> m_shown;
    // The tray restarted: the items are made anew at the next update.
    bool m_remakeItems = false;
    AccountChanges *m_changes = nullptr;
    // Each account's tooltip line, as last made.
    QHash<QUuid, QString> m_toolTipLines;
    // The glyphs' ink, as last asked of the tray.
    std::optional<QColor> m_trayLabel;
    // Many store changes in one turn of the event loop give one redraw.
    OncePerTurn *m_statusUpdate = new OncePerTurn([this] { updateStatusItem(); }, this);
    LoadDock m_loadDock;
    DockPanel *m_dock = nullptr;
    AccountStore *m_store = nullptr;
    ProjectStore *m_projects = nullptr;
    DayStart *m_dayStart = nullptr;
    std::unique_ptr<HotKey> m_hotKey;
    // The last value of the hot key setting that was acted on.
    std::optional<bool> m_hotKeySetting;
};
