#pragma once

#include "appdelegate.h"

#include <QApplication>

class DockTarget;

// The application object as main() makes it, for a benchmark's child that
// drives it from inside: started, its launch refresh ended.
class BenchApp
{
public:
    BenchApp(int &argc, char **argv);

    // False when the launch refresh did not end in time.
    bool launched();
    // Shows the dock when it is hidden and the page of `target`, drawn.
    void showPage(const DockTarget &target);
    // Hides the dock and lets what closing gives back go.
    void closeDock();

    QApplication app;
    AppDelegate delegate;
};
