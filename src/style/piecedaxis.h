#pragma once

#include <QList>

#include <utility>

// One axis of a picture drawn from a shorter copy: where the picture has runs
// of equal lines, the copy keeps a few of each run and one of those is
// stretched back to the run's length.
class PiecedAxis
{
public:
    struct Segment {
        int from = 0;   // first line in the shorter copy
        int size = 0;   // lines taken from the copy
        int length = 0; // lines drawn: `size`, or more for one stretched line
    };

    // `length` lines, where the lines that make the picture are equal within
    // each run [first, end); the picture's own lines may differ within `reach`
    // of a run's ends (a blur that reaches that far). Runs are in order and
    // apart; each one longer than 2 * reach + 1 lines keeps that many.
    PiecedAxis(int length, const QList<std::pair<int, int>> &runs, int reach);

    int length() const { return m_length; }
    int shortLength() const;
    // How many lines the copy leaves out before line `line` of the picture.
    int removedBefore(int line) const;
    const QList<Segment> &segments() const { return m_segments; }

private:
    int m_length = 0;
    QList<std::pair<int, int>> m_cuts; // picture line after which, how many left out
    QList<Segment> m_segments;
};
