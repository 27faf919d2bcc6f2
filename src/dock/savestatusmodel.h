#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The dock's line about a file that could not be saved or read: empty while
// every write reached the disk.
class SaveStatusModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit SaveStatusModel(QObject *parent = nullptr);

    QString text() const;

signals:
    void textChanged();
};
