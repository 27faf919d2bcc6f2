#include "filewriter.h"

#include "filefailure.h"
#include "ownfiles.h"

#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>

#include <cerrno>

#include <signal.h>

namespace {
// One thread keeps the writes in order; the pool waits for them at exit.
struct Writer : QThreadPool {
    Writer() { setMaxThreadCount(1); }
    // Before the members below go, which the waiting writes still use.
    ~Writer() override { waitForDone(); }

    struct Request {
        std::function<QByteArray()> bytes;
        FileWriter::Outcome done;
    };

    QMutex mutex;
    // What each file waiting for its write is to hold.
    QHash<QString, Request> latest;
    // Files whose last write failed, with what it was to hold, for a retry.
    QHash<QString, Request> failed;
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

void replaceLatest(const QString &path, std::function<QByteArray()> bytes, Outcome done)
{
    Writer &pool = writer();
    {
        QMutexLocker lock(&pool.mutex);
        pool.failed.remove(path);
        const bool waiting = pool.latest.contains(path);
        pool.latest.insert(path, {std::move(bytes), std::move(done)});
        if (waiting)
            return;
    }
    pool.start([path] {
        Writer &pool = writer();
        Writer::Request request;
        {
            QMutexLocker lock(&pool.mutex);
            request = pool.latest.take(path);
        }
        const std::optional<QString> failure = replaceNow(path, request.bytes(), OwnFiles::fileMode);
        if (failure) {
            QMutexLocker lock(&pool.mutex);
            if (!pool.latest.contains(path))
                pool.failed.insert(path, request);
        }
        if (request.done)
            request.done(failure);
    });
}

void retry(const QString &path)
{
    Writer::Request request;
    {
        QMutexLocker lock(&writer().mutex);
        if (!writer().failed.contains(path))
            return;
        request = writer().failed.take(path);
    }
    replaceLatest(path, std::move(request.bytes), std::move(request.done));
}

void waitForWrites()
{
    writer().waitForDone();
}

std::optional<QString> replaceNow(const QString &path, const QByteArray &bytes,
                                  std::optional<QFileDevice::Permissions> mode)
{
    QSaveFile file(path);
    // The failed step's errno is its reason; Qt keeps only a text of it.
    errno = 0;
    // Unbuffered, so a write that stops part-way says why (no space, too large).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || (mode && !file.setPermissions(*mode))
        || !writeAll(file, bytes) || !file.commit())
        return writeFailureReason(errno, path);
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
