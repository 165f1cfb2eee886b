/*
 * Gathers one-column segments into a single open run, which goes to lines_ when a segment in
 * another column or past a gap arrives; Lines and Draw close it too, so the last run is not lost.
 */
#include "plotting/columnlines.h"

#include <algorithm>

#include <QPainter>

void TColumnLines::Level(int x1, int x2, int y)
{
    if (x1 == x2)
        add(x1, y, y);
    else
        lines_.emplace_back(x1, y, x2, y);
}

void TColumnLines::Upright(int x, int y1, int y2)
{
    add(x, std::min(y1, y2), std::max(y1, y2));
}

void TColumnLines::add(int x, int lo, int hi)
{
    // Runs that overlap or touch in the same column join; anything else closes the run.
    if (open_ && x == x_ && lo <= hi_ + 1 && hi >= lo_ - 1) {
        // An open run 3..5 takes in 6..8 and becomes 3..8, but 7..9 would start a new run.
        lo_ = std::min(lo_, lo);
        hi_ = std::max(hi_, hi);
        return;
    }
    close();
    open_ = true;
    x_ = x;
    lo_ = lo;
    hi_ = hi;
}

void TColumnLines::close()
{
    if (open_)
        lines_.emplace_back(x_, lo_, x_, hi_);
    open_ = false;
}

const std::vector<QLine>& TColumnLines::Lines()
{
    close();
    return lines_;
}

void TColumnLines::Draw(QPainter& p)
{
    close();
    if (!lines_.empty())
        p.drawLines(lines_.data(), int(lines_.size()));
    lines_.clear();
}
