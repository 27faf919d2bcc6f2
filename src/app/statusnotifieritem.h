#pragma once

#include "statusitem.h"

class QDBusServiceWatcher;

// An icon published on the session bus as a StatusNotifierItem, for the
// hosts (KDE, Xfce, GNOME's AppIndicator extension) that draw such items
// themselves. Each shown item has a bus connection and name of its own, as
// hosts take one item per name, and registers with the watcher whenever one
// starts. Hosts open the item's menu by asking for it (ContextMenu), as
// they do for Qt's own tray icons without a menu.
class StatusNotifierItem : public StatusItem
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");

    // Whether a host may show such items: a watcher is on the session bus.
    static bool hostAvailable();

    explicit StatusNotifierItem(QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    QIcon icon() const override { return m_icon; }
    void setIcon(const QIcon &icon) override;
    QString toolTip() const override { return m_toolTip; }
    void setToolTip(const QString &text) override;
    QString title() const override { return m_title; }
    void setTitle(const QString &title) override;
    bool isVisible() const override { return m_visible; }
    void show() override;
    void hide() override;
    // The host draws the icon and does not say where.
    QRect geometry() const override { return {}; }

    // The name the item is published under while it is shown.
    QString serviceName() const { return m_serviceName; }

signals:
    // For the bus: what the host reads again.
    void iconChanged();
    void toolTipChanged();
    void titleChanged();

private:
    void registerWithWatcher();

    // Also the name of the item's own bus connection.
    QString m_serviceName;
    QIcon m_icon;
    QString m_toolTip;
    QString m_title;
    bool m_visible = false;
    QDBusServiceWatcher *m_watcher;
};
