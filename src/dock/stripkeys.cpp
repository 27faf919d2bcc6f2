#include "stripkeys.h"

int StripKeys::target(int key, int here, int count) const
{
    if (count <= 0)
        return -1;
    const bool inside = here >= 0 && here < count;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return inside ? (here + count - 1) % count : count - 1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return inside ? (here + 1) % count : 0;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return -1;
    }
}
