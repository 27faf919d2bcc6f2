#pragma once

#include "accountstore.h"
#include "docknavigation.h"
#include "objectlistmodel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The settings screen: the store's accounts with their folder captions, the
// menu-bar style, the hot key and launch-at-login settings, and where its
// buttons lead. Its only state of its own is the launch-at-login toggle's value
// and its note; a new screen starts with fresh ones.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)
    Q_PROPERTY(ObjectListModel *accounts READ accounts CONSTANT)
    Q_PROPERTY(QStringList menuStyles READ menuStyles CONSTANT)
    Q_PROPERTY(QString menuStyle READ menuStyle NOTIFY menuStyleChanged)
    Q_PROPERTY(bool hotkeyEnabled READ hotkeyEnabled WRITE setHotkeyEnabled NOTIFY hotkeyEnabledChanged)
    Q_PROPERTY(QString hotkeyNote READ hotkeyNote NOTIFY hotkeyEnabledChanged)
    Q_PROPERTY(bool showsHotkeyNote READ showsHotkeyNote NOTIFY hotkeyEnabledChanged)
    Q_PROPERTY(QString trayHint READ trayHint NOTIFY hotkeyEnabledChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString loginNote READ loginNote NOTIFY loginNoteChanged)
    Q_PROPERTY(bool showsLoginNote READ showsLoginNote NOTIFY loginNoteChanged)
    Q_PROPERTY(bool showsSupportCard READ showsSupportCard CONSTANT)
    Q_PROPERTY(QUrl supportURL READ supportURL CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)

public:
    explicit SettingsModel(QObject *parent = nullptr);

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);

    // Rows of SettingsAccountRow, one per account in store order.
    ObjectListModel *accounts() const { return m_accounts; }
    // The menu-bar styles by stored name, in the order they are offered.
    QStringList menuStyles() const;
    QString menuStyle() const;
    // On only while the setting is on and the key is not known to fail.
    bool hotkeyEnabled() const;
    // Stores the setting; switched on after a failure, the key is tried again.
    void setHotkeyEnabled(bool enabled);
    QString hotkeyNote() const;
    bool showsHotkeyNote() const;
    QString trayHint() const;
    bool launchAtLogin() const { return m_launchAtLogin; }
    QString loginNote() const { return m_loginNote.value_or(QString()); }
    bool showsLoginNote() const { return m_loginNote.has_value(); }
    bool showsSupportCard() const { return m_supportURL.has_value(); }
    QUrl supportURL() const { return m_supportURL.value_or(QUrl()); }
    QString footnote() const;

    Q_INVOKABLE QString menuStyleTitle(const QString &style) const;
    Q_INVOKABLE void chooseMenuStyle(const QString &style);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void editAccount(const QString &accountId);
    Q_INVOKABLE void startAddAccount();
    // Asks for the change, then shows the login item's real state and, when
    // the change failed, why.
    Q_INVOKABLE void applyLaunchAtLogin(bool enabled);
    // Reads the login item's state again; the note stays.
    Q_INVOKABLE void refreshLaunchAtLogin();
    Q_INVOKABLE void quit();

signals:
    void storeChanged();
    void dockChanged();
    void menuStyleChanged();
    void hotkeyEnabledChanged();
    void launchAtLoginChanged();
    void loginNoteChanged();

private:
    void navigate(const Screen &screen);
    void followAccounts();

    QPointer<AccountStore> m_store;
    QPointer<DockNavigation> m_dock;
    ObjectListModel *m_accounts = new ObjectListModel(this);
    bool m_launchAtLogin = false;
    std::optional<QString> m_loginNote;
    std::optional<QUrl> m_supportURL;
};
