#pragma once

#include <QFont>
#include <QStringList>

#include <functional>

// Changing numbers (percentages, reset times) are drawn with digits of one
// width so they do not jitter as they change. Qt offers no switch for the
// fonts' tabular figures here, so the font itself is chosen for them.

// Whether all ten digits advance by the same width in the font.
bool hasTabularDigits(const QFont &font);

// The family for changing numbers: the base font's while its digits share one
// width, else the first installed candidate whose digits do, else the base's.
QString tabularDigitFamily(const QFont &base, const QStringList &candidates,
                           const std::function<bool(const QFont &)> &tabular = hasTabularDigits);
