#pragma once

#include "daystart.h"
#include "dockpanelcontroller.h"
#include "projectstore.h"
#include "viewstorefixture.h"

#include <QQuickView>

#include <memory>

// The dock over real stores, made as the application makes it; torn down in
// the reverse order, since each part uses the ones made before it.
struct DockFixture {
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<DayStart> dayStart;
    std::unique_ptr<DockPanelController> dock;

    // False when the store's launch refresh did not end in time.
    bool make(const QList<Account> &accounts, int fadeMilliseconds)
    {
        store = StoreFixture::make(accounts);
        if (!store)
            return false;
        projects = std::make_unique<ProjectStore>();
        dayStart = std::make_unique<DayStart>(*store);
        dock = std::make_unique<DockPanelController>(store.get(), projects.get(), dayStart.get(),
                                                     Screen(Screen::Kind::main), std::nullopt);
        dock->setFadeDuration(fadeMilliseconds);
        return true;
    }

    ~DockFixture()
    {
        dock.reset();
        dayStart.reset();
        projects.reset();
        store.reset();
    }
};
