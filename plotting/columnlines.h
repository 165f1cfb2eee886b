#pragma once
// Level and upright segments of one colour, drawn with a plain pen one pixel wide, as
// few lines: the rows that upright and one-pixel segments cover in one pixel column
// become one upright line per unbroken run, and a level segment over more than one
// column stays as it is. A staircase of a million steps on a picture 1000 pixels wide
// becomes some thousand lines, with the very pixels the segments give one by one (the
// order of segments of one colour does not change a pixel).
#include <vector>

#include <QLine>

class QPainter;

class TColumnLines {
public:
    // From (x1, y) to (x2, y).
    void Level(int x1, int x2, int y);
    // From (x, y1) to (x, y2).
    void Upright(int x, int y1, int y2);
    // The lines so far, the open run included.
    const std::vector<QLine>& Lines();
    // Draws them with the painter's pen and starts empty.
    void Draw(QPainter& p);

private:
    void add(int x, int lo, int hi);
    void close();

    std::vector<QLine> lines_;
    bool open_ = false;
    int x_ = 0, lo_ = 0, hi_ = 0;
};
