#pragma once

#include "accountchanges.h"
#include "accountstore.h"
#include "bannerremedies.h"
#include "docknavigation.h"
#include "onceperturn.h"
#include "shownredraw.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The common ground of the account card's views: one account of the store,
// looked up anew after the store announces changes that concern it (once per
// turn of the event loop, however many came in it; another account's answer
// is not one), and the dock whose `Screen` they assign to navigate. They keep
// no state of their own.
class AccountViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)
    Q_PROPERTY(QString accountId READ accountId WRITE setAccountId NOTIFY accountIdChanged)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
    Q_PROPERTY(QString launchNote READ launchNote NOTIFY launchNoteChanged)
    // On screen: off it, the store's changes are drawn only when it comes back.
    Q_PROPERTY(bool inView READ inView WRITE setInView NOTIFY inViewChanged)

public:
    explicit AccountViewModel(QObject *parent = nullptr);

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);
    // The account's canonical id text; empty for none.
    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId);
    bool inView() const { return m_redraw->shown(); }
    void setInView(bool inView);

    // The store's account with that id; nothing without one.
    std::optional<Account> account() const;
    bool hasAccount() const { return account().has_value(); }
    // The account's live state; a new record when the store has no entry.
    AccountRuntime runtime() const;
    // The store's entry itself; nothing when it has none.
    std::optional<AccountRuntime> runtimeEntry() const;

    // Why the last opening of Claude Code for the account failed, when the
    // user can mend it; empty otherwise.
    QString launchNote() const;

    // What the banners' buttons do: the launcher, a forced refresh, the mix-up fix.
    BannerRemedies remedies() const;

signals:
    void storeChanged();
    void dockChanged();
    void accountIdChanged();
    void launchNoteChanged();
    void inViewChanged();
    // Anything shown may have changed.
    void changed();

protected:
    // Brings what is shown up to date and announces it.
    virtual void redraw();
    // The redraws while shown; a view with relative texts gives them an interval.
    ShownRedraw *shownRedraw() const { return m_redraw; }

private:
    void followStore();

    QPointer<AccountStore> m_store;
    QPointer<DockNavigation> m_dock;
    QString m_accountId;
    QPointer<AccountChanges> m_changes;
    bool m_refreshingChanged = false;
    OncePerTurn *m_followStore;
    ShownRedraw *m_redraw;
};
