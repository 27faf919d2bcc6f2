#pragma once

#include "accountstore.h"
#include "docknavigation.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The welcome page's two starts: the account editor on a new, unsaved account;
// and, when the stored account list could not be read, where its copy is.
class EmptyAccountsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString unreadableListNote READ unreadableListNote NOTIFY unreadableListNoteChanged)

public:
    using QObject::QObject;

    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);
    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    // One line, empty when the list was read.
    QString unreadableListNote() const;

    Q_INVOKABLE void addPersonalAccount() const;
    Q_INVOKABLE void addWorkAccount() const;

signals:
    void dockChanged();
    void storeChanged();
    void unreadableListNoteChanged();

private:
    QPointer<DockNavigation> m_dock;
    QPointer<AccountStore> m_store;
};
