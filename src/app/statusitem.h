#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <optional>

// One icon in the tray: its image, tooltip and title, and the clicks on it.
// Where a StatusNotifierItem host watches the session bus the item is one of
// those, since Qt's own gives every icon the application's name as its title;
// elsewhere it is Qt's tray icon, which embeds a window in the tray (XEmbed).
class StatusItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The kind of item the desktop shows.
    static StatusItem *create(QObject *parent);
    // What a screen reader and a tray host name the item by: the
    // application and the account it shows, when it shows one.
    static QString titleFor(const std::optional<QString> &accountName);

    virtual QIcon icon() const = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual QString toolTip() const = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Where the tray shows the icon; invalid when the tray does not tell.
    virtual QRect geometry() const = 0;

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    // The tray started anew and shows the item again, but no longer as it
    // was: the item is to be made anew.
    void trayRestarted();
};
