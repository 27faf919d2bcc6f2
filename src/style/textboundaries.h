#pragma once

#include <QString>

// Where the character, word, sentence or line around an offset begins and
// ends in a text, as screen readers ask for it: every offset from 0 to the
// text's length answers, the end and an empty text included.
namespace TextBoundaries {

enum class Unit { character, word, sentence, line, whole };

struct Segment {
    int start = -1;
    int end = -1;
    bool operator==(const Segment &) const = default;
};

// The segment that holds `offset` (-1 stands for the end). At the end it is
// the last word, sentence or line, and an empty segment for a character or
// after a closing line break; outside the text it is {-1, -1}.
Segment at(const QString &text, int offset, Unit unit);
// The segment before or after the one at `offset`; {-1, -1} when there is none.
Segment before(const QString &text, int offset, Unit unit);
Segment after(const QString &text, int offset, Unit unit);

}
