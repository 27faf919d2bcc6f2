#include "filewriter.h"

#include "ownfiles.h"

#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>

#include <signal.h>

namespace {
// One thread keeps the writes in order; the pool waits for them at exit.
struct Writer : QThreadPool {
    Writer() { setMaxThreadCount(1); }
    // Before the members below go, which the waiting writes still use.
    ~Writer() override { waitForDone(); }

    QMutex mutex;
    // What each file waiting for its write is to hold.
    QHash<QString, std::function<QByteArray()>> latest;
};

Writer &writer()
{
    static Writer pool;
    return pool;
}
}

namespace FileWriter {

void ignoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

void replaceLatest(const QString &path, std::function<QByteArray()> bytes)
{
    Writer &pool = writer();
    {
        QMutexLocker lock(&pool.mutex);
        const bool waiting = pool.latest.contains(path);
        pool.latest.insert(path, std::move(bytes));
        if (waiting)
            return;
    }
    pool.start([path] {
        std::function<QByteArray()> make;
        {
            QMutexLocker lock(&writer().mutex);
            make = writer().latest.take(path);
        }
        replaceNow(path, make(), OwnFiles::fileMode);
    });
}

void waitForWrites()
{
    writer().waitForDone();
}

std::optional<QString> replaceNow(const QString &path, const QByteArray &bytes,
                                  std::optional<QFileDevice::Permissions> mode)
{
    QSaveFile file(path);
    // Unbuffered, so a write that stops part-way says why (no space, too large).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || (mode && !file.setPermissions(*mode))
        || !writeAll(file, bytes) || !file.commit())
        return file.errorString();
    return std::nullopt;
}

bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    // A write may take only part of the bytes when the disk fills up; the
    // rest then fails with the reason.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 now = device.write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0)
            return false;
        written += now;
    }
    // QSaveFile commits even when its buffer could not be written out.
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || file->flush();
}

}
