#include "statustooltip.h"

#include "formatters.h"

namespace {
QString valueText(std::optional<double> value)
{
    return value ? wholePercentText(*value) : QStringLiteral("–");
}
}

namespace StatusToolTip {

QString empty()
{
    return QStringLiteral("Quotaring — add your Claude accounts");
}

QString line(const QString &name, std::optional<double> session, std::optional<double> weekly, bool stale)
{
    QString text = name + QStringLiteral(": 5-hour ") + valueText(session) + QStringLiteral(" · weekly ")
        + valueText(weekly);
    if (stale)
        text += QStringLiteral(" (last known; updating paused)");
    return text;
}

}
