#pragma once

#include "dockpanel.h"
#include "result.h"

#include <QString>

// Finds the dock module's entry point: in the module beside the program, or a
// failure naming what went wrong.
namespace DockLoader {

Result<MakeDockPanel, QString> load(const QString &modulePath);
// The module the build puts beside the program.
QString besideProgram();

}
