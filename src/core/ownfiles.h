#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// The app's own files hold e-mail addresses, organisation names and usage:
// they are readable by the user only, and so is the data folder that holds them.
namespace OwnFiles {

constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// At start: makes the files and the data folder private, also those an
// earlier version made readable to all. Nothing is removed: a write's new
// file has no name until it takes the old one's place (Linux's unnamed
// temporary files), and a name beside the app's files may be the user's own
// (a "Quotaring.conf.backup").
void tidy();

// Makes a folder of the app's own that is missing, private; whether it is there.
bool makeFolder(const QString &folder);

// Replaces a file of the data folder as FileWriter::replaceLatest does; the
// writer's thread makes the folder when it is missing, so the caller's thread
// never looks at the disk. A failed write is told by SaveStatus and tried again.
void replaceLatest(const QString &name, std::function<QByteArray()> bytes);

}
