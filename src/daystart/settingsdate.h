#pragma once

#include "date.h"
#include "settings.h"

#include <optional>

// A date kept in the user's defaults as a value of its own kind, an object
// {"$date": seconds since 2001-01-01 UTC}, so that a plain number or text
// under the key reads as no date.
std::optional<Date> readDate(const Settings &settings, const QString &key);
void writeDate(Settings &settings, const QString &key, Date date);
