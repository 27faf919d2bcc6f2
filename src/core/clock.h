#pragma once

#include "date.h"

#include <functional>

// The one source of "now". Tests replace it to control time without sleeping.
namespace Clock {
Date now();
void setNow(std::function<Date()> source);
void reset();
}
