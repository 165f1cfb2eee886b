#include "plotting/linebatch.h"

#include <QPainter>

namespace {
// The pixels of a line one pixel wide lie within its end points' box; one pixel more on
// every side leaves room for the pen's caps.
QRect BoxOf(const QLine& l)
{
    return QRect(l.p1(), l.p2()).normalized().adjusted(-1, -1, 1, 1);
}
} // namespace

void TLineBatch::Add(const QLine& line, const QPen& pen)
{
    const QRect box = BoxOf(line);
    int at = 0;
    while (at < used_ && runs_[size_t(at)].Pen != pen)
        ++at;
    // Joining its run puts the line before the runs drawn after that one: only when it
    // cannot touch them.
    for (int later = at + 1; later < used_; ++later)
        if (runs_[size_t(later)].Box.intersects(box)) {
            Flush();
            at = 0;
            break;
        }
    if (at == used_) {
        if (used_ == int(runs_.size()))
            runs_.push_back({});
        TRun& r = runs_[size_t(used_++)];
        r.Pen = pen;
        r.Lines.clear();
        r.Box = QRect();
    }
    TRun& r = runs_[size_t(at)];
    // A line of no length on the end of the run's last line adds no pixel (a line
    // takes both its end pixels): a curve of small steps has many.
    if (line.p1() == line.p2() && !r.Lines.empty() && r.Lines.back().p2() == line.p1())
        return;
    r.Lines.push_back(line);
    r.Box = r.Box.isNull() ? box : r.Box.united(box);
}

void TLineBatch::Flush()
{
    for (int i = 0; i < used_; ++i) {
        TRun& r = runs_[size_t(i)];
        painter_.setPen(r.Pen);
        painter_.drawLines(r.Lines.data(), int(r.Lines.size()));
        r.Lines.clear();
    }
    used_ = 0;
}
