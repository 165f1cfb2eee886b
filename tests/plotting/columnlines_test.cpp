// Staircases drawn as column lines give the pixels of their segments drawn one by one,
// for short and long, rising and falling, touching and broken runs, zero-length steps
// and segments far off the picture; a dense staircase shrinks to about two lines a
// column.
#include <gtest/gtest.h>

#include <random>

#include <QImage>
#include <QPainter>

#include "plotting/columnlines.h"

namespace {

struct TSegment {
    int x1, y1, x2, y2; // level or upright
};

QImage Picture()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage OneByOne(const std::vector<TSegment>& segments)
{
    QImage image = Picture();
    QPainter p(&image);
    p.setPen(QColor(0, 128, 0));
    for (const TSegment& s : segments)
        p.drawLine(s.x1, s.y1, s.x2, s.y2);
    return image;
}

QImage AsColumns(const std::vector<TSegment>& segments, int* lineCount = nullptr)
{
    QImage image = Picture();
    QPainter p(&image);
    p.setPen(QColor(0, 128, 0));
    TColumnLines lines;
    for (const TSegment& s : segments) {
        if (s.y1 == s.y2)
            lines.Level(s.x1, s.x2, s.y1);
        else
            lines.Upright(s.x1, s.y1, s.y2);
    }
    if (lineCount)
        *lineCount = int(lines.Lines().size());
    lines.Draw(p);
    return image;
}

// A staircase of `steps` steps from (x0, y0), each `dx` wide and `dy` high (in 1/16
// pixel), as the terms graph draws it: a level segment and then an upright one.
std::vector<TSegment> Staircase(int steps, int x0, int y0, int dx16, int dy16)
{
    std::vector<TSegment> s;
    for (int k = 0; k < steps; ++k) {
        const int xa = x0 + k * dx16 / 16, xb = x0 + (k + 1) * dx16 / 16;
        const int ya = y0 + k * dy16 / 16, yb = y0 + (k + 1) * dy16 / 16;
        s.push_back({xa, ya, xb, ya});
        s.push_back({xb, ya, xb, yb});
    }
    return s;
}

TEST(ColumnLines, GiveThePixelsOfTheSegmentsOneByOne)
{
    struct Case {
        const char* name;
        std::vector<TSegment> segments;
    } cases[] = {
        {"dense rise", Staircase(5000, 2, 110, 1, -1)},
        {"wide steps", Staircase(12, 5, 100, 160, -90)},
        {"falling", Staircase(300, 0, 10, 7, 5)},
        {"flat", Staircase(400, 3, 60, 5, 0)},
        {"single points", {{4, 4, 4, 4}, {4, 5, 4, 5}, {4, 7, 4, 7}, {9, 9, 9, 9}}},
        {"touching and apart in one column", {{20, 10, 20, 12}, {20, 13, 20, 15}, {20, 30, 20, 31}, {20, 11, 20, 11}}},
        {"back to an earlier column", {{30, 50, 30, 40}, {31, 40, 31, 30}, {30, 20, 30, 25}}},
        {"off the picture", {{-16000, 50, 300, 50}, {300, 50, 300, -16000}, {80, 16000, 80, -16000}, {-5, -5, -5, 16000},
                                {150, 16000, 16000, 16000}, {159, 119, 159, 119}, {160, 119, 160, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsColumns(c.segments), OneByOne(c.segments)) << c.name;

    std::mt19937 random(59);
    std::uniform_int_distribution<int> step(0, 40), height(-30, 30);
    for (int round = 0; round < 20; ++round) {
        std::vector<TSegment> s = Staircase(200, step(random), 60 + height(random), step(random), height(random));
        EXPECT_EQ(AsColumns(s), OneByOne(s)) << round;
    }
}

TEST(ColumnLines, ADenseStaircaseBecomesAboutTwoLinesAColumn)
{
    int count = 0;
    const std::vector<TSegment> s = Staircase(100000, 0, 119, 0, -1);
    AsColumns(Staircase(100000, 0, 119, 1, -1), &count); // 100,000 steps over 6,250 columns
    EXPECT_LE(count, 2 * 6251);
    AsColumns(s, &count); // all in one column
    EXPECT_EQ(count, 1);
}

} // namespace
