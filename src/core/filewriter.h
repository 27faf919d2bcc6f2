#pragma once

#include <QByteArray>
#include <QString>

// Replaces whole files on one background thread, so that the main thread
// never waits for the disk. Each file is replaced atomically (a reader sees
// the old file or the new one, never a part), writes happen one after another
// in the order asked for, and a failed write leaves the old file as it was.
namespace FileWriter {
void replace(const QString &path, const QByteArray &bytes);
// Blocks until every write asked for so far has ended.
void waitForWrites();
}
