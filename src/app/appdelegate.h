#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

class AccountStore;
class DayStart;
class DockPanelController;
class HotKey;
class ProjectStore;
struct Account;

// The application's one delegate: starts the stores, puts the status item into
// the tray, keeps its image and tooltip in step with the account store, and
// turns tray clicks, the hot key and reopen requests into showing or hiding
// the dock. Everything lives from start-up to the end of the process.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence, once the application object exists.
    void applicationDidFinishLaunching();
    // A second launch of the application: shows the dock when it is hidden.
    void applicationShouldHandleReopen();

    QString statusToolTip() const;
    QString toolTipLine(const Account &account) const;
    // Hides the dock when it is visible, else shows it (on the screen under the
    // mouse, or the status item's) and refreshes stale usage.
    void toggleDock(bool atMouse);
    void setHotKeyEnabled(bool on);

    QSystemTrayIcon *statusItem() const { return m_statusItem; }
    DockPanelController *dock() const { return m_dock; }
    AccountStore *store() const { return m_store; }
    ProjectStore *projects() const { return m_projects; }
    DayStart *dayStart() const { return m_dayStart; }
    HotKey *hotKey() const { return m_hotKey.get(); }

public slots:
    // Rebuilds the status item's image and tooltip from the account store.
    void updateStatusItem();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void statusItemClicked(QSystemTrayIcon::ActivationReason reason);
    void showQuitMenu();
    void quit();
    void followHotKeySetting();

    QSystemTrayIcon *m_statusItem = nullptr;
    DockPanelController *m_dock = nullptr;
    AccountStore *m_store = nullptr;
    ProjectStore *m_projects = nullptr;
    DayStart *m_dayStart = nullptr;
    std::unique_ptr<HotKey> m_hotKey;
    // The last value of the hot key setting that was acted on.
    std::optional<bool> m_hotKeySetting;
};
