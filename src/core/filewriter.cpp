#include "filewriter.h"

#include <QSaveFile>
#include <QThreadPool>

namespace {
// One thread keeps the writes in order; the pool waits for them at exit.
struct Writer : QThreadPool {
    Writer() { setMaxThreadCount(1); }
};

Writer &writer()
{
    static Writer pool;
    return pool;
}
}

namespace FileWriter {

void replace(const QString &path, const QByteArray &bytes)
{
    writer().start([path, bytes] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    });
}

void waitForWrites()
{
    writer().waitForDone();
}

}
