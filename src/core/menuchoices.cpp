#include "menuchoices.h"

namespace MenuChoices {

const QList<MenuStyle> &allStyles()
{
    static const QList<MenuStyle> all{MenuStyle::ringsAndPercent, MenuStyle::rings, MenuStyle::compact,
                                      MenuStyle::text};
    return all;
}

const QList<MenuMetric> &allMetrics()
{
    static const QList<MenuMetric> all{MenuMetric::session, MenuMetric::weekly, MenuMetric::highest};
    return all;
}

QString rawValue(MenuStyle style)
{
    switch (style) {
    case MenuStyle::ringsAndPercent: return QStringLiteral("ringsAndPercent");
    case MenuStyle::rings: return QStringLiteral("rings");
    case MenuStyle::compact: return QStringLiteral("compact");
    case MenuStyle::text: return QStringLiteral("text");
    }
    Q_UNREACHABLE();
}

QString rawValue(MenuMetric metric)
{
    switch (metric) {
    case MenuMetric::session: return QStringLiteral("session");
    case MenuMetric::weekly: return QStringLiteral("weekly");
    case MenuMetric::highest: return QStringLiteral("highest");
    }
    Q_UNREACHABLE();
}

QString title(MenuStyle style)
{
    switch (style) {
    case MenuStyle::ringsAndPercent: return QStringLiteral("Rings + %");
    case MenuStyle::rings: return QStringLiteral("Rings");
    case MenuStyle::compact: return QStringLiteral("Compact");
    case MenuStyle::text: return QStringLiteral("Text");
    }
    Q_UNREACHABLE();
}

std::optional<MenuStyle> styleFromRawValue(const QString &text)
{
    for (MenuStyle style : allStyles())
        if (rawValue(style) == text)
            return style;
    return std::nullopt;
}

std::optional<MenuMetric> metricFromRawValue(const QString &text)
{
    for (MenuMetric metric : allMetrics())
        if (rawValue(metric) == text)
            return metric;
    return std::nullopt;
}

}
