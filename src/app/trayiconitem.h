#pragma once

#include "statusitem.h"

#include <QPointer>

class QWidget;

// Qt's tray icon, which embeds a window of its own in the tray (XEmbed). Qt
// gives that window no name of its own; the item names it by its title, which
// is what the tray host and the tools that read its windows see. (Qt leaves
// embedded windows out of the application's accessibility tree: the host
// speaks for them.)
class TrayIconItem : public StatusItem
{
    Q_OBJECT

public:
    explicit TrayIconItem(QObject *parent = nullptr);

    QIcon icon() const override { return m_icon->icon(); }
    void setIcon(const QIcon &icon) override { m_icon->setIcon(icon); }
    QString toolTip() const override { return m_icon->toolTip(); }
    void setToolTip(const QString &text) override { m_icon->setToolTip(text); }
    QString title() const override { return m_title; }
    void setTitle(const QString &title) override;
    bool isVisible() const override { return m_icon->isVisible(); }
    void show() override;
    void hide() override { m_icon->hide(); }
    QRect geometry() const override { return m_icon->geometry(); }

private:
    void nameWindow();

    QSystemTrayIcon *m_icon;
    QString m_title;
    // The window Qt made for the icon when it was last shown.
    QPointer<QWidget> m_window;
};
