#pragma once

#include "filewriter.h"

#include <QSemaphore>

// Keeps the file writer's one thread inside a write of `path` until released,
// so that a test can ask for more writes while the writer is busy.
class HeldWriter
{
public:
    explicit HeldWriter(const QString &path, const QByteArray &bytes = "held")
    {
        FileWriter::replaceLatest(path, [this, bytes] {
            m_started.release();
            m_open.acquire();
            return bytes;
        });
    }
    ~HeldWriter()
    {
        release();
        FileWriter::waitForWrites();
    }

    // Whether the writer's thread has reached the held write.
    bool started() { return m_started.tryAcquire(1, 10000); }
    void release()
    {
        if (!m_released)
            m_open.release();
        m_released = true;
    }

private:
    QSemaphore m_started;
    QSemaphore m_open;
    bool m_released = false;
};
