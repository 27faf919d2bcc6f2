#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where a key moves the keyboard along the strip, as in a tab list: the rings
// and then the tools shown form one row of items; Up and Left go to the one
// before, Down and Right to the one after, both round the ends; Home and End go
// to the first and the last.
class StripKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The item `key` leads to from item `here` of `count`; -1 for a key that
    // does not move along the strip, or an empty strip. From outside the row
    // (`here` -1) the next item is the first and the one before the last.
    Q_INVOKABLE int target(int key, int here, int count) const;
};
