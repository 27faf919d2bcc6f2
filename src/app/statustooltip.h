#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The status item's tooltip texts.
namespace StatusToolTip {

// The text while no account exists.
QString empty();

// One account's line: its name, the 5-hour and weekly percentages ("–" when
// there is no current value) and, for stale data, a note that updating paused.
QString line(const QString &name, std::optional<double> session, std::optional<double> weekly, bool stale);

// Every account's line in list order, or the empty text when there are none.
QString text(const QStringList &lines);

}
