#pragma once

#include <QPoint>

#include <optional>

class AccountStore;
class DayStart;
class ProjectStore;
class QObject;
class QScreen;

// What the application asks of the dock. The dock is drawn with Qt Quick,
// whose libraries take longer to load than the rest of the program; it lives
// in a module loaded once the tray icons show, and the program knows it only
// through this.
class DockPanel
{
public:
    virtual ~DockPanel() = default;

    // Places the panel on the screen (the primary one when none is given),
    // its content hanging from the edge nearest the tray's point. Only while hidden.
    virtual void show(QScreen *screen, std::optional<QPoint> tray) = 0;
    // Hides the panel; nothing while hidden.
    virtual void close() = 0;
    virtual bool isShown() const = 0;
    // Whether a press outside the dock closed it a moment ago.
    virtual bool closedByOutsidePressJustNow() const = 0;
};

// Makes the dock over the application's stores, owned by parent.
using MakeDockPanel = DockPanel *(*)(AccountStore *store, ProjectStore *projects, DayStart *dayStart,
                                     QObject *parent);
