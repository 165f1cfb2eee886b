// Plotting speed: a document of ten formulas drawn on 1024 x 768, against drawing the
// very polylines that plot produced, precomputed. Evaluation should never be what
// makes the picture slow: the goal is a ratio of at most 1.5.
//
// Usage: plot_bench [repetitions [picture]]
//        plot_bench --plot-only [repetitions]   (the whole plot at pen width 1 alone, for a profiler)
//        plot_bench --dump folder               (the polylines and pictures of each plot style, to compare builds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/plotfunction.h"

namespace {

// The view spans 16 by 12 units, the same 4:3 proportion as the picture.
constexpr int Width = 1024, Height = 768;
constexpr Extended XMin = -8, XMax = 8, YMin = -6, YMax = 6;

// The position of a formula fixes its name and colour: entry i is named f(i+1) and drawn in
// CurveColours[1 + i % 16]. The list mixes smooth curves with poles, such as tan(x/2) near x =
// -3.14 and 3.14 and (x^2+1)/(x-1) at x = 1, and with a branch at x = 0.
const char* const Formulas[] = {
    "x^2-3",
    "0.1x^3-x",
    "x^4/50-x^2/2+1",
    "3sin(x)",
    "2cos(2x)+sin(x/3)",
    "tan(x/2)",
    "(x^2+1)/(x-1)",
    "if(x<0; -x/2; sqrt(x))",
    "2sin(x)cos(3x)",
    "5-abs(x)",
};

using Clock = std::chrono::steady_clock;

// Converts to floating-point seconds, so times far below a millisecond keep their fraction.
double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so this must come before
    // it. Offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitProgramGlobals();
    const bool plotOnly = argc > 1 && std::strcmp(argv[1], "--plot-only") == 0;
    // Shifts the arguments by one, so that the repetitions are in argv[1] in both forms of the
    // command.
    if (plotOnly) {
        --argc;
        ++argv;
    }
    // Text that is not a number gives 0 from atoi, which becomes 1 here, so the divisions by
    // `repetitions` below never divide by zero.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    std::vector<std::unique_ptr<tfunctie>> functions;
    for (const char* text : Formulas) {
        functions.push_back(tfunctie::CreateFromText(QString::fromLatin1(text)));
        // The size is read after the push_back, so the names start at f1.
        functions.back()->SetName(QString("f%1").arg(functions.size()));
    }
    // Borrowed pointers for the call below; `functions` keeps the ownership.
    std::vector<tfunctie*> list;
    for (auto& f : functions)
        list.push_back(f.get());
    RegisterFunctionNames(list, *axes);
    // A formula without code ends the run with exit code 1 before any timing, so the figures
    // cannot silently cover fewer curves than the list holds.
    for (auto& f : functions)
        if (!f->Compiled.HasCode()) {
            std::fprintf(stderr, "does not compile: %s\n", qPrintable(*f->GetFormulaText()));
            return 1;
        }

    // The axes once, for the mapping; the picture under the graphs is a copy of it.
    QImage background(Width, Height, QImage::Format_RGB32);
    background.fill(Qt::white);
    TAxesMapping mapping;
    TAxesPlacement placement;
    {
        // Draw fills `mapping` and `placement`, which all later plots use. The block ends the
        // painter before `background` is copied.
        QPainter p(&background);
        bool logXUsed = false, logYUsed = false;
        axes->ComputeTicks(Width, Height, XMin, XMax, YMin, YMax, false, false, logXUsed, logYUsed);
        axes->Draw(Width, Height, p, XMin, XMax, YMin, YMax, false, false, mapping, placement);
    }

    // Writes 2 pen widths x 4 styles x 2 whole-number settings x 3 axis kinds = 48 pictures, and
    // the polylines of all of them in one text file. The folder must exist already, because fopen
    // does not create it.
    if (argc > 2 && std::strcmp(argv[1], "--dump") == 0) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        // Draws all functions in one style. `log` is 0 for linear axes, 1 for a logarithmic x and
        // 2 for a logarithmic y. A logarithmic axis starts at 0.05, because the usual lower bounds
        // of -8 and -6 have no logarithm.
        const auto plotStyle = [&](QImage& image, int penWidth, int style, bool whole, int log) {
            const bool logX = log == 1, logY = log == 2;
            QPainter p(&image);
            p.setPen(QPen(Qt::black, penWidth));
            for (std::size_t i = 0; i < functions.size(); ++i) {
                functions[i]->PlotStyle = style;
                functions[i]->WholeNumbers = whole;
                PlotFunction(*functions[i], Width, Height, placement.LeftMargin, placement.BottomMargin, p,
                    logX ? 0.05L : XMin, XMax, logY ? 0.05L : YMin, YMax, mapping, logX, logY, CurveColours[1 + i % 16],
                    logX ? 0.05L : XMin, XMax);
                // Style and whole numbers live in the function itself, so they go back to their
                // plain values for whatever is plotted next.
                functions[i]->PlotStyle = 0;
                functions[i]->WholeNumbers = false;
            }
        };
        std::FILE* out = std::fopen(qPrintable(dir + "/polylines.txt"), "w");
        if (!out)
            return 1;
        for (int penWidth : {1, 2})
            for (int style : {0, 1, 2, 3})
                for (bool whole : {false, true})
                    for (int log : {0, 1, 2}) {
                        std::vector<QPolygon> lines;
                        // The recorder is shared state outside this loop: it is pointed at this
                        // combination's own list before the plot and switched off after it, before
                        // `lines` goes out of scope.
                        SetPolylineRecorder(&lines);
                        QImage image = background;
                        plotStyle(image, penWidth, style, whole, log);
                        SetPolylineRecorder(nullptr);
                        const QString name = QString("pen%1-style%2-whole%3-log%4")
                                                 .arg(penWidth)
                                                 .arg(style)
                                                 .arg(int(whole))
                                                 .arg(log);
                        // One text line a polyline: the name of the combination, a colon, then the
                        // pixel pairs as x,y. Two builds can then be compared with a plain text
                        // diff.
                        for (const QPolygon& poly : lines) {
                            std::fprintf(out, "%s:", qPrintable(name));
                            for (const QPoint& q : poly)
                                std::fprintf(out, " %d,%d", q.x(), q.y());
                            std::fprintf(out, "\n");
                        }
                        if (!image.save(dir + "/" + name + ".png"))
                            return 1;
                    }
        std::fclose(out);
        return 0;
    }

    if (plotOnly) {
        QImage image = background;
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // The clock starts after the copy and the painter are made, so the time holds the
        // PlotFunction calls alone. The curves are drawn over themselves each time without
        // clearing the picture.
        const auto t0 = Clock::now();
        for (int r = 0; r < repetitions; ++r)
            for (std::size_t i = 0; i < functions.size(); ++i)
                PlotFunction(*functions[i], Width, Height, placement.LeftMargin, placement.BottomMargin, p, XMin,
                    XMax, YMin, YMax, mapping, false, false, CurveColours[1 + i % 16], XMin, XMax);
        std::printf("whole plot at pen width 1: %.3f ms (mean of %d)\n",
            Seconds(Clock::now() - t0) / repetitions * 1e3, repetitions);
        return 0;
    }

    // The evaluations alone: every formula at the walk's plain samples.
    {
        // XScale is in pixels a unit, so this is a step of 0.243175 pixel. With 64 pixels a unit
        // it would be about 0.0038, which makes some 4211 samples a formula over the 16 units;
        // margins lower that number.
        const Extended step = 0.243175L / mapping.XScale;
        long count = 0;
        double best = 1e9;
        for (int r = 0; r < repetitions; ++r) {
            const auto t0 = Clock::now();
            Extended sum = 0;
            // Set to zero in each repetition, so it ends as the samples of one pass and can be
            // divided into the best time of one pass.
            count = 0;
            for (auto& f : functions)
                for (Extended x = XMin; x < XMax; x += step) {
                    bool defined = false;
                    const Extended y = EvaluateFunction(*f, defined, x);
                    if (defined)
                        sum += y;
                    ++count;
                }
            best = std::min(best, Seconds(Clock::now() - t0));
            // Gives the sum a visible use, so the optimiser cannot discard the additions that feed
            // it.
            if (sum == 42)
                std::printf(" ");
        }
        std::printf("evaluations alone: %ld samples in %.3f ms (best), %.1f ns a sample\n", count, best * 1e3,
            best / count * 1e9);
        // The same samples again, one formula at a time, to show which formula is the expensive
        // one. `n` counts a single pass, as `count` does above.
        for (auto& f : functions) {
            double fbest = 1e9;
            long n = 0;
            for (int r = 0; r < repetitions; ++r) {
                const auto t0 = Clock::now();
                n = 0;
                for (Extended x = XMin; x < XMax; x += step) {
                    bool defined = false;
                    EvaluateFunction(*f, defined, x);
                    ++n;
                }
                fbest = std::min(fbest, Seconds(Clock::now() - t0));
            }
            std::printf("  %-24s %6.1f ns a sample\n", qPrintable(*f->GetFormulaText()), fbest / n * 1e9);
        }
    }

    for (int penWidth : {1, 2}) {
        QImage image = background;
        // The timed plot makes the same calls as the recording below, so both sides of the ratio
        // concern the same curves.
        const auto plotAll = [&](QPainter& p) {
            for (std::size_t i = 0; i < functions.size(); ++i)
                PlotFunction(*functions[i], Width, Height, placement.LeftMargin, placement.BottomMargin, p, XMin,
                    XMax, YMin, YMax, mapping, false, false, CurveColours[1 + i % 16], XMin, XMax);
        };

        // The polylines of one plot, with the colour of their function.
        std::vector<std::vector<QPolygon>> polylines(functions.size());
        {
            QPainter p(&image);
            p.setPen(QPen(Qt::black, penWidth));
            for (std::size_t i = 0; i < functions.size(); ++i) {
                // The recorder moves to the next function's list each time, which keeps the
                // polylines apart by colour. The outer vector got its full size beforehand, so
                // these addresses stay valid.
                SetPolylineRecorder(&polylines[i]);
                PlotFunction(*functions[i], Width, Height, placement.LeftMargin, placement.BottomMargin, p, XMin,
                    XMax, YMin, YMax, mapping, false, false, CurveColours[1 + i % 16], XMin, XMax);
            }
            // Must be off before the timing, otherwise the timed plots would go on filling the
            // lists and pay for it.
            SetPolylineRecorder(nullptr);
        }
        long points = 0, lines = 0;
        for (const auto& fp : polylines)
            for (const QPolygon& poly : fp) {
                points += poly.size();
                ++lines;
            }

        double plotBest = 1e9, drawBest = 1e9, plotTotal = 0, drawTotal = 0;
        // Both drawings take turns within one repetition, so a change in processor speed during
        // the run touches both about equally.
        for (int r = 0; r < repetitions; ++r) {
            {
                QPainter p(&image);
                p.setPen(QPen(Qt::black, penWidth));
                const auto t0 = Clock::now();
                plotAll(p);
                const double s = Seconds(Clock::now() - t0);
                plotBest = std::min(plotBest, s);
                plotTotal += s;
            }
            {
                QPainter p(&image);
                const auto t0 = Clock::now();
                // The save, pen, clip and restore for each curve are inside the timed part, so the
                // cost of setting up a curve counts on this side too.
                for (std::size_t i = 0; i < polylines.size(); ++i) {
                    p.save();
                    p.setPen(QPen(ColorFromTColor(CurveColours[1 + i % 16]), penWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
                    // Limits the curve to the area right of the left margin and above the bottom
                    // margin. The restore below takes this clip away again before the next curve.
                    p.setClipRect(QRect(placement.LeftMargin, 0, Width - placement.LeftMargin,
                                      Height - placement.BottomMargin),
                        Qt::IntersectClip);
                    for (const QPolygon& poly : polylines[i])
                        p.drawPolyline(poly);
                    p.restore();
                }
                const double s = Seconds(Clock::now() - t0);
                drawBest = std::min(drawBest, s);
                drawTotal += s;
            }
        }
        std::printf("pen width %d: %zu formulas on %d x %d, %ld polylines of %ld points\n", penWidth,
            functions.size(), Width, Height, lines, points);
        std::printf("  whole plot          %8.3f ms (best)  %8.3f ms (mean)\n", plotBest * 1e3,
            plotTotal / repetitions * 1e3);
        std::printf("  polylines only      %8.3f ms (best)  %8.3f ms (mean)\n", drawBest * 1e3,
            drawTotal / repetitions * 1e3);
        // The repetitions cancel out in the ratio of the totals, so it equals the ratio of the
        // means. A plot of 3 ms against 2 ms for its polylines gives 1.50, just at the goal.
        std::printf("  ratio               %8.2f   (best)  %8.2f   (mean)   goal <= 1.5\n", plotBest / drawBest,
            plotTotal / drawTotal);
        // Only the last pen width is saved. The picture has been drawn over by all the repetitions
        // of both drawings.
        if (penWidth == 2 && argc > 2)
            image.save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
