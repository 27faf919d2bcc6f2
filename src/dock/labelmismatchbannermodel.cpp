#include "labelmismatchbannermodel.h"

#include "labelmismatchbanner.h"

QString LabelMismatchBannerModel::title() const
{
    return LabelMismatchBanner::title();
}

QString LabelMismatchBannerModel::detail() const
{
    return LabelMismatchBanner::detail(runtime());
}

QString LabelMismatchBannerModel::actionTitle() const
{
    const std::optional<Account> shown = account();
    return shown ? LabelMismatchBanner::action(*shown, runtime(), remedies()).title : QString();
}

void LabelMismatchBannerModel::runAction() const
{
    if (const std::optional<Account> shown = account())
        LabelMismatchBanner::action(*shown, runtime(), remedies()).run();
}
