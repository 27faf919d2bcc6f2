#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// Replaces whole files. A new file takes the old one's place only once every
// byte of it reached the disk, so a full disk or a size limit leaves the old
// file as it was; a reader sees the old file or the new one, never a part.
namespace FileWriter {

// Makes a write past the process's file-size limit (`ulimit -f`) fail with its
// reason, as on a full disk, instead of ending the process with SIGXFSZ.
void ignoreFileSizeSignal();

// On one background thread, so that the main thread never waits for the disk
// nor for making the contents: `bytes` is called there. Writes happen one
// after another in the order asked for; a request for a file whose write has
// not begun yet takes that write's place, so a burst of changes writes the
// file's latest state once. The files are the app's own: readable by the user only.
// `done` hears, on the writer's thread, the write's failure reason or nothing.
using Outcome = std::function<void(const std::optional<QString> &failure)>;
void replaceLatest(const QString &path, std::function<QByteArray()> bytes, Outcome done = {});
// Writes a file again whose last write failed, unless a newer write of it
// was asked for since; its contents are made anew.
void retry(const QString &path);
// Blocks until every write asked for so far has ended.
void waitForWrites();

// On the calling thread; gives the system's reason, in words (writeFailureReason),
// when the file was not replaced.
// Without a mode the new file keeps the old one's, or gets the usual one.
std::optional<QString> replaceNow(const QString &path, const QByteArray &bytes,
                                  std::optional<QFileDevice::Permissions> mode = std::nullopt);

// Writes all of `bytes` to an open device, a file's own buffer included;
// false when any of them did not get through.
bool writeAll(QIODevice &device, const QByteArray &bytes);

}
