#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Whether the user's last change reached the disk. A settings write that
// fails leaves its change waiting, and the next change writes it again; until
// one succeeds, `problem` holds one line with the system's reason, for the dock.
class SaveStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    static SaveStatus &shared();

    QString problem() const { return m_problem; }

    // From any thread: the outcome of one write, its failure's reason or nothing.
    void report(const std::optional<QString> &failure);

signals:
    void problemChanged();

private:
    using QObject::QObject;
    void show(const QString &problem);

    QString m_problem;
};
