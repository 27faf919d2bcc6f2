#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Help tags in the dock as the desktop's own tooltips: separate windows, so the
// dock's input region does not cut them off.
class DockToolTip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Shows the text below the item's centre.
    Q_INVOKABLE void show(QQuickItem *item, const QString &text);
    Q_INVOKABLE void hide();
};
