#pragma once

#include <QString>

#include <optional>

// The status item's tooltip texts.
namespace StatusToolTip {

// The text while no account exists.
QString empty();

// One account's line: its name, the 5-hour and weekly percentages ("–" when
// there is no current value) and, for stale data, a note that updating paused.
QString line(const QString &name, std::optional<double> session, std::optional<double> weekly, bool stale);

}
