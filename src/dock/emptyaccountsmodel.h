#pragma once

#include "docknavigation.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The welcome page's two starts: the account editor on a new, unsaved account.
class EmptyAccountsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)

public:
    using QObject::QObject;

    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);

    Q_INVOKABLE void addPersonalAccount() const;
    Q_INVOKABLE void addWorkAccount() const;

signals:
    void dockChanged();

private:
    QPointer<DockNavigation> m_dock;
};
