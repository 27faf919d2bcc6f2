#pragma once

#include <QFileDevice>

// The app's own files hold e-mail addresses, organisation names and usage:
// they are readable by the user only, and so is the data folder that holds them.
namespace OwnFiles {

constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// At start, before anything is written: removes the temporary copies that a
// write cut short between writing and renaming left beside the app's own files
// (only one copy of the app runs, so none is in use), and makes the files and
// the data folder private, also those an earlier version made readable to all.
void tidy();

}
