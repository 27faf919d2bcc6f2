#pragma once

#include <QString>

// Shows the file or folder selected in the desktop's file manager, through its
// org.freedesktop.FileManager1 D-Bus interface; without a session bus or a
// file manager that answers there, opens the folder itself. Returns at once.
void revealInFileBrowser(const QString &path);
