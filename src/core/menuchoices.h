#pragma once

#include <QList>
#include <QString>

#include <optional>

// How the status item draws usage; stored by case name.
enum class MenuStyle { ringsAndPercent, rings, compact, text };

// Which percentage the status item's text and the dock's rings show; stored by case name.
enum class MenuMetric { session, weekly, highest };

namespace MenuChoices {
const QList<MenuStyle> &allStyles();
const QList<MenuMetric> &allMetrics();

QString rawValue(MenuStyle style);
QString rawValue(MenuMetric metric);
QString title(MenuStyle style);

// The case whose stored value equals the text exactly; nothing for any other text.
std::optional<MenuStyle> styleFromRawValue(const QString &text);
std::optional<MenuMetric> metricFromRawValue(const QString &text);
}
