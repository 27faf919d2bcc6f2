#include "textboundaries.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextBoundaries {

namespace {

// Where the segments of the unit begin, in order, always 0 first; a line
// break at the very end starts an empty last line at the text's length.
QList<int> starts(const QString &text, Unit unit)
{
    QList<int> result{0};
    if (unit == Unit::whole)
        return result;
    if (unit == Unit::line) {
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                result.append(i + 1);
        }
        return result;
    }
    const auto type = unit == Unit::character ? QTextBoundaryFinder::Grapheme
        : unit == Unit::word                  ? QTextBoundaryFinder::Word
                                              : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, text);
    // Each step moves forward, so the walk ends at the text's end.
    for (int position = finder.toNextBoundary(); position > 0 && position < text.size();
         position = finder.toNextBoundary()) {
        if (unit != Unit::word || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            result.append(position);
    }
    return result;
}

}

Segment at(const QString &text, int offset, Unit unit)
{
    const int length = int(text.size());
    if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return {};
    const QList<int> begins = starts(text, unit);
    if (offset == length && (unit == Unit::character || begins.last() == length))
        return {length, length};
    // The last start at or before the offset; at the end, the last segment.
    const auto next = std::upper_bound(begins.begin(), begins.end(), std::min(offset, std::max(length - 1, 0)));
    const int start = *(next - 1);
    return {start, next == begins.end() ? length : *next};
}

Segment before(const QString &text, int offset, Unit unit)
{
    const Segment here = at(text, offset, unit);
    if (here.start <= 0)
        return {};
    return at(text, here.start - 1, unit);
}

Segment after(const QString &text, int offset, Unit unit)
{
    const Segment here = at(text, offset, unit);
    if (here.end < 0 || here.end == here.start)
        return {};
    // At the end only an empty line after a closing line break follows.
    const Segment next = at(text, here.end, unit);
    if (next == here || (next.start == next.end && unit != Unit::line))
        return {};
    return next;
}

}
