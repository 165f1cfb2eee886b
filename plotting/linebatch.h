#pragma once
// Lines of a few colours (pen one pixel wide) sent to a painter in batches: the lines of
// one colour go out in one drawLines call. A line may wait behind lines of other colours
// drawn after it only while their boxes cannot touch, so every pixel ends with the
// colour it gets when the lines are drawn one by one in their order.
#include <vector>

#include <QColor>
#include <QLine>
#include <QPen>
#include <QRect>

class QPainter;

class TLineBatch {
public:
    explicit TLineBatch(QPainter& p) : painter_(p) {}
    ~TLineBatch() { Flush(); }
    TLineBatch(const TLineBatch&) = delete;
    TLineBatch& operator=(const TLineBatch&) = delete;

    void Add(const QLine& line, const QPen& pen);
    // Draws what waits; the painter keeps the last pen used.
    void Flush();

private:
    struct TRun {
        QPen Pen;
        std::vector<QLine> Lines;
        QRect Box;
    };
    QPainter& painter_;
    std::vector<TRun> runs_; // in the order they are drawn
    int used_ = 0;           // runs_[0, used_) hold lines
};
