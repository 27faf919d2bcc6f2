#include "piecedaxis.h"

#include <algorithm>

PiecedAxis::PiecedAxis(int length, const QList<std::pair<int, int>> &runs, int reach)
    : m_length(length)
{
    const int keep = 2 * reach + 1;
    int removed = 0; // so far
    int from = 0;    // the next line of the copy not yet in a segment
    for (const auto &[first, end] : runs) {
        const int start = std::clamp(first, 0, length);
        const int stop = std::clamp(end, start, length);
        if (stop - start <= keep)
            continue;
        // The run's middle kept line stands for every line its filter sees only the run in.
        const int stretched = start - removed + reach;
        if (stretched > from)
            m_segments.append({from, stretched - from, stretched - from});
        const int extra = stop - start - keep;
        m_segments.append({stretched, 1, extra + 1});
        m_cuts.append({start + reach + 1, extra});
        removed += extra;
        from = stretched + 1;
    }
    if (length - removed > from)
        m_segments.append({from, length - removed - from, length - removed - from});
}

int PiecedAxis::shortLength() const
{
    int removed = 0;
    for (const auto &cut : m_cuts)
        removed += cut.second;
    return m_length - removed;
}

int PiecedAxis::removedBefore(int line) const
{
    int removed = 0;
    for (const auto &[after, count] : m_cuts) {
        if (line >= after + count)
            removed += count;
    }
    return removed;
}
