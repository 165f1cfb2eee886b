// Lines of two and three colours sent through a batch give the picture of the same lines
// drawn one by one in their order: curves that cross, that run over each other, with
// steps of no length and steps far off the picture.
#include <gtest/gtest.h>

#include <random>

#include <QImage>
#include <QPainter>

#include "plotting/linebatch.h"

namespace {

struct TPiece {
    QLine line;
    int pen;
};

const QPen Pens[3] = {QPen(QColor(255, 0, 0), 1), QPen(QColor(128, 0, 0), 1), QPen(QColor(0, 0, 255), 1)};

QImage OneByOne(const std::vector<TPiece>& pieces)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const TPiece& piece : pieces) {
        p.setPen(Pens[piece.pen]);
        p.drawLine(piece.line);
    }
    return image;
}

QImage Batched(const std::vector<TPiece>& pieces)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TLineBatch batch(p);
    for (const TPiece& piece : pieces)
        batch.Add(piece.line, Pens[piece.pen]);
    batch.Flush();
    return image;
}

// Two walks drawn step by step in turn, as a curve and its shadow are; `still` of the
// steps stay where they are.
std::vector<TPiece> Walks(std::mt19937& random, int steps, int colours, int stride, double still)
{
    std::uniform_int_distribution<int> move(-stride, stride);
    std::bernoulli_distribution stay(still);
    std::vector<QPoint> at(static_cast<std::size_t>(colours));
    for (int c = 0; c < colours; ++c)
        at[std::size_t(c)] = QPoint(10 + 30 * c, 45 + 5 * c);
    std::vector<TPiece> pieces;
    for (int i = 0; i < steps; ++i)
        for (int c = 0; c < colours; ++c) {
            QPoint& q = at[std::size_t(c)];
            const QPoint next = stay(random) ? q : q + QPoint(move(random), move(random));
            pieces.push_back({QLine(q, next), c});
            q = next;
        }
    return pieces;
}

TEST(LineBatch, GivesThePictureOfTheLinesOneByOne)
{
    std::mt19937 random(59);
    struct Case {
        const char* name;
        int steps, colours, stride;
        double still;
    } cases[] = {
        {"small steps, mostly still", 3000, 2, 1, 0.7},
        {"crossing walks", 800, 2, 4, 0.2},
        {"three colours", 600, 3, 3, 0.4},
        {"long strides off the picture", 200, 2, 60, 0.1},
        {"one colour", 1000, 1, 2, 0.5},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 5; ++round) {
            const std::vector<TPiece> pieces = Walks(random, c.steps, c.colours, c.stride, c.still);
            EXPECT_EQ(Batched(pieces), OneByOne(pieces)) << c.name << " " << round;
        }
    // A colour's line of no length drawn again after another colour covered its pixel,
    // and one away from the end of the line before it.
    const std::vector<TPiece> over{{QLine(10, 10, 20, 10), 0}, {QLine(20, 5, 20, 15), 1}, {QLine(20, 10, 20, 10), 0}};
    EXPECT_EQ(Batched(over), OneByOne(over));
    const std::vector<TPiece> apart{{QLine(10, 10, 20, 10), 0}, {QLine(30, 30, 30, 30), 0}};
    EXPECT_EQ(Batched(apart), OneByOne(apart));
}

} // namespace
