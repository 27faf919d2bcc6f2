#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

// Whether the app's files reached the disk. A write that fails keeps what it
// was to write and is tried again a little later, until one succeeds; until
// then `problem` holds one line naming the file and the system's reason, for
// the dock. A file that exists but could not be read is told the same way.
class SaveStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    static SaveStatus &shared();

    QString problem() const;

    // From any thread: the outcome of one write of `file`, nothing when it
    // reached the disk, else the reason in words; `retry`, run on this
    // object's thread, writes the file again.
    void report(const QString &file, const std::optional<QString> &failure, std::function<void()> retry = {});
    // From any thread: `file` is there but could not be read, for `reason`,
    // so it is left as it is.
    void reportUnreadable(const QString &file, const QString &reason);

    // How long a failed write waits before it is tried again.
    void setRetryInterval(std::chrono::milliseconds interval);

signals:
    void problemChanged();

private:
    SaveStatus();

    struct Problem {
        QString file;
        QString text;
        std::function<void()> retry;
    };
    void apply(const QString &file, const std::optional<Problem> &problem);
    void retryAll();

    // In the order the problems arose; the first is told.
    QList<Problem> m_problems;
    QTimer *m_retryTimer;
};
