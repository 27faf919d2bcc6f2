#pragma once

#include "dockpanel.h"

#include <QtGlobal>

// The dock module's entry point, looked up by this name when the program loads the module.
extern "C" Q_DECL_EXPORT DockPanel *quotaringMakeDockPanel(AccountStore *store, ProjectStore *projects,
                                                           DayStart *dayStart, QObject *parent);
