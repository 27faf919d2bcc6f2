#include "refreshfootermodel.h"

#include "clock.h"
#include "colours.h"
#include "refreshfooter.h"

RefreshFooterModel::RefreshFooterModel(QObject *parent)
    : AccountViewModel(parent)
    , m_now(Clock::now())
{
    shownRedraw()->setInterval(defaultRedrawInterval);
}

void RefreshFooterModel::setRedrawInterval(int milliseconds)
{
    shownRedraw()->setInterval(milliseconds);
    emit redrawIntervalChanged();
}

bool RefreshFooterModel::refreshing() const
{
    return store() && store()->isRefreshing();
}

QColor RefreshFooterModel::dotColor() const
{
    return refreshing() ? statusOrange() : statusGreen();
}

QString RefreshFooterModel::statusText() const
{
    const std::optional<Date> lastRefresh = store() ? store()->lastRefresh() : std::nullopt;
    return RefreshFooter::statusText(refreshing(), RefreshFooter::updatedAt(runtimeEntry(), lastRefresh), m_now);
}

QString RefreshFooterModel::intervalText() const
{
    return RefreshFooter::intervalText(RefreshFooter::rateLimitedUntil(runtimeEntry(), m_now), intervalMinutes());
}

int RefreshFooterModel::intervalMinutes() const
{
    if (!store())
        return 1;
    const std::optional<Account> shown = account();
    return shown ? store()->effectiveIntervalMinutes(shown->id) : store()->refreshMinutes();
}

void RefreshFooterModel::redraw()
{
    m_now = Clock::now();
    AccountViewModel::redraw();
}
