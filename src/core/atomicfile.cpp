/*
 * Lets QSaveFile replace the target only when every byte was written; otherwise the old file
 * stays.
 */
#include "atomicfile.h"

#include <QSaveFile>

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(bytes) == bytes.size())
        file.commit();
}
