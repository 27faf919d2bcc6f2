#include "statusbannermodel.h"

#include "clock.h"

std::optional<StatusBanner::Info> StatusBannerModel::info() const
{
    const std::optional<Account> shown = account();
    if (!shown)
        return std::nullopt;
    return StatusBanner::info(*shown, runtime(), remedies());
}

QString StatusBannerModel::text() const
{
    const auto banner = info();
    return banner ? banner->text : QString();
}

QString StatusBannerModel::icon() const
{
    const auto banner = info();
    return banner ? banner->icon : QString();
}

QColor StatusBannerModel::color() const
{
    const auto banner = info();
    return banner ? banner->color : QColor();
}

QString StatusBannerModel::dataAgeText() const
{
    return StatusBanner::dataAgeText(runtime(), Clock::now()).value_or(QString());
}

QString StatusBannerModel::actionTitle() const
{
    const auto banner = info();
    return banner && banner->action ? banner->action->title : QString();
}

void StatusBannerModel::runAction() const
{
    const auto banner = info();
    if (banner && banner->action)
        banner->action->run();
}
