#include "makedockpanel.h"

#include "dockpanelcontroller.h"
#include "docktarget.h"
#include "namechangefilter.h"
#include "textfieldaccessible.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

DockPanel *quotaringMakeDockPanel(AccountStore *store, ProjectStore *projects, DayStart *dayStart, QObject *parent)
{
    // The dock is small: the software renderer spares the whole GL stack.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    TextFieldAccessible::install();
    NameChangeFilter::install();
    return new DockPanelController(store, projects, dayStart, Screen(Screen::Kind::main), std::nullopt, parent);
}
