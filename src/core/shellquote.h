#pragma once

#include <QString>

// One shell word that stands for exactly `value`: wrapped in single quotes,
// each single quote inside written as '\''.
QString shellQuoted(const QString &value);
