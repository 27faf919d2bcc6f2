/*
 * Turns plain values into the list height and the banner; 7 rows give 372, while 8 would give 418
 * and stop at 400.
 */
#include "projectsview.h"

#include <algorithm>

namespace ProjectsView {

double listHeight(int rows)
{
    return std::min(400.0, 46.0 * rows + 50);
}

Banner banner(const std::optional<QString> &lastError, const std::optional<QString> &lastChange)
{
    if (lastError)
        return {Banner::Kind::error, *lastError};
    if (lastChange)
        return {Banner::Kind::change, *lastChange};
    return {};
}

}
