#include "plotting/plotfunction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include <QPainter>

#include "formula/bytecode.h"
#include "formula/dialogs.h"
#include "formula/functie.h"
#include "formula/interpreter.h"
#include "plotting/axes.h"
#include "plotting/kromme.h"
#include "plotting/stepsums.h"

namespace {

std::vector<QPolygon>* PolylineRecorder = nullptr;

// More samples than any picture needs: a walk that would take more (a mapping that
// does not fit the bounds it was given) stops there instead of running for hours.
constexpr long MaxWalkSamples = 4000000;
// A curve's walk takes at most this many steps per pixel of the picture, and its
// refinements as many samples again (never fewer than the minimum, for tiny pictures).
constexpr long CurveSamplesPerPixel = 1;
constexpr long MinCurveSamples = 20000;
// Whole numbers drawn as dots: beyond this many they are thinned evenly.
constexpr long MaxWholeNumberDots = 100000;

// The sampling constants of one point density.
struct TDensity {
    Extended stepPixels;
    int probeLimit;
    Extended jumpRows;
    Extended valueFactor;
};

const TDensity& DensityOf(int pointDensity)
{
    static const TDensity table[3] = {
        {0.9371211L, 6, 3, 100},
        {0.243175L, 10, 0.5L, 1000},
        {0.0243175L, 20, 0.25L, 10000},
    };
    // Densities a file may hold beyond the three known ones count as normal.
    return table[(pointDensity >= 0 && pointDensity <= 2) ? pointDensity : 1];
}

inline int Pixel(double v)
{
    return RoundToPixelDouble(v);
}

// The drawing primitives: world points through the logarithms and RoundToPixel to
// pixels. Lines are gathered into polylines and points into point runs, both in
// fixed buffers, and drawn in batches.
class TPlotCanvas {
public:
    // Points become pixels in double: the mapping's factors are taken once.
    TPlotCanvas(QPainter& painter, const TAxesMapping& mapping, bool logX, bool logY, const QColor& colour, bool lines)
        : p_(painter), xScale_(static_cast<double>(mapping.XScale)), xOffset_(static_cast<double>(mapping.XOffset)),
          yScale_(static_cast<double>(mapping.YScale)), yOffset_(static_cast<double>(mapping.YOffset)), logX_(logX),
          logY_(logY), colour_(colour), lines_(lines)
    {
    }
    ~TPlotCanvas() { Flush(); }

    // The pixel of a world point; false when a coordinate has no logarithm.
    bool PixelOf(double x, double y, QPoint& pixel) const
    {
        if (logX_) {
            if (!(x > 0))
                return false;
            x = std::log(x);
        }
        if (logY_) {
            if (!(y > 0))
                return false;
            y = std::log(y);
        }
        pixel = QPoint(Pixel(xScale_ * x + xOffset_), Pixel(yScale_ * y + yOffset_));
        return true;
    }

    // A segment: a line in line style, else only its end pixel.
    void Segment(double x1, double y1, double x2, double y2)
    {
        if (!lines_) {
            SinglePoint(x2, y2);
            return;
        }
        // The walk's segments join end to start: the start pixel is usually the last end.
        QPoint a, b;
        if (haveLast_ && x1 == lastX_ && y1 == lastY_)
            a = lastPixel_;
        else if (!PixelOf(x1, y1, a))
            return;
        haveLast_ = PixelOf(x2, y2, b);
        if (!haveLast_)
            return;
        lastX_ = x2;
        lastY_ = y2;
        lastPixel_ = b;
        Line(a, b);
    }

    // PixelOf for n points at once.
    void PixelsOf(const double* x, const double* y, QPoint* pixel, bool* ok, int n) const
    {
        if (logX_ || logY_) {
            for (int i = 0; i < n; ++i)
                ok[i] = PixelOf(x[i], y[i], pixel[i]);
            return;
        }
        int i = 0;
#if defined(__SSE2__)
        // Two points at a time, as RoundToPixelDouble does it: not a number and all
        // below the range give the low end (max takes its second operand then), and
        // the conversion rounds halves to even.
        const __m128d xs = _mm_set1_pd(xScale_), xo = _mm_set1_pd(xOffset_), ys = _mm_set1_pd(yScale_),
                      yo = _mm_set1_pd(yOffset_), low = _mm_set1_pd(-16000), high = _mm_set1_pd(16000);
        const auto round = [&](__m128d v) { return _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(v, low), high)); };
        static_assert(sizeof(QPoint) == 2 * sizeof(int));
        for (; i + 2 <= n; i += 2) {
            const __m128i px = round(_mm_add_pd(_mm_mul_pd(xs, _mm_loadu_pd(x + i)), xo));
            const __m128i py = round(_mm_add_pd(_mm_mul_pd(ys, _mm_loadu_pd(y + i)), yo));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i), _mm_unpacklo_epi32(px, py));
        }
#endif
        for (; i < n; ++i)
            PixelOf(x[i], y[i], pixel[i]);
        std::fill(ok, ok + n, true);
    }

    // The segments between n + 1 points whose pixels are known (ok: PixelOf's
    // verdict), each as Segment draws it.
    void Path(const QPoint* pixel, const bool* ok, int n)
    {
        if (!lines_) {
            for (int i = 1; i <= n; ++i)
                if (ok[i])
                    Point(pixel[i]);
            return;
        }
        haveLast_ = false;
        if (logX_ || logY_) {
            for (int i = 1; i <= n; ++i)
                if (ok[i - 1] && ok[i])
                    Line(pixel[i - 1], pixel[i]);
            return;
        }
        // Every pixel is known: after the first segment each one starts where the
        // polyline ends, so only its end is added, in locals the stores cannot touch.
        if (n < 1)
            return;
        Line(pixel[0], pixel[1]);
        int count = lineCount_;
        QPoint last = line_[count - 1];
        for (int i = 2; i <= n; ++i) {
            const QPoint b = pixel[i];
            if (b == last)
                continue;
            if (count == BufferSize) {
                lineCount_ = count;
                FlushLine();
                line_[0] = last;
                count = 1;
            }
            line_[count++] = b;
            last = b;
        }
        lineCount_ = count;
    }

    void SinglePoint(double x, double y)
    {
        QPoint a;
        if (PixelOf(x, y, a))
            Point(a);
    }

    // An ellipse of radius s with the painter's pen and brush.
    void Dot(double x, double y, int s)
    {
        QPoint a;
        if (!PixelOf(x, y, a))
            return;
        Flush();
        p_.drawEllipse(a, s, s);
    }

    // Red strokes down the column of x, 10 pixels every 20 rows: a dashed line. The
    // strokes are shorter than a platform pen's dash, so each is drawn solid.
    void Asymptote(double x, int height)
    {
        if (logX_) {
            if (!(x > 0))
                return;
            x = std::log(x);
        }
        Flush();
        const int column = Pixel(xScale_ * x + xOffset_);
        const QPen kept = p_.pen();
        QPen red = kept;
        red.setColor(Qt::red);
        p_.setPen(red);
        // The platform leaves out a line's last pixel: each stroke ends at row + 9.
        constexpr int Chunk = 64;
        QLine strokes[Chunk];
        int n = 0;
        for (int row = 0; row < height; row += 20) {
            strokes[n++] = QLine(column, row, column, row + 9);
            if (n == Chunk || row + 20 >= height) {
                p_.drawLines(strokes, n);
                n = 0;
            }
        }
        p_.setPen(kept);
    }

    void Flush()
    {
        FlushLine();
        FlushPoints();
    }

private:
    static constexpr int BufferSize = 2048;

    void Line(QPoint a, QPoint b)
    {
        if (lineCount_ == 0 || line_[lineCount_ - 1] != a) {
            FlushLine();
            line_[lineCount_++] = a;
        }
        if (b == line_[lineCount_ - 1])
            return;
        if (lineCount_ == BufferSize) {
            const QPoint last = line_[lineCount_ - 1];
            FlushLine();
            line_[lineCount_++] = last;
        }
        line_[lineCount_++] = b;
    }

    void Point(QPoint a)
    {
        if (pointCount_ > 0 && points_[pointCount_ - 1] == a)
            return;
        if (pointCount_ == BufferSize)
            FlushPoints();
        points_[pointCount_++] = a;
    }

    void FlushLine()
    {
        if (lineCount_ >= 2) {
            p_.drawPolyline(line_, lineCount_);
            if (PolylineRecorder)
                PolylineRecorder->emplace_back(QPolygon(QList<QPoint>(line_, line_ + lineCount_)));
        }
        lineCount_ = 0;
    }

    void FlushPoints()
    {
        if (pointCount_ == 0)
            return;
        // A set pixel is one pixel whatever the pen width.
        const QPen kept = p_.pen();
        p_.setPen(QPen(colour_, 0));
        p_.drawPoints(points_, pointCount_);
        p_.setPen(kept);
        pointCount_ = 0;
    }

    QPainter& p_;
    double xScale_, xOffset_, yScale_, yOffset_;
    bool logX_, logY_;
    QColor colour_;
    bool lines_;
    bool haveLast_ = false;
    double lastX_ = 0, lastY_ = 0;
    QPoint lastPixel_;
    QPoint line_[BufferSize];
    int lineCount_ = 0;
    QPoint points_[BufferSize];
    int pointCount_ = 0;
};

// The painter state of one plot: pen colour, round ends like the platform's pens,
// and the clip of the drawing area, all undone on return.
class TPlotState {
public:
    TPlotState(QPainter& painter, const QColor& colour, int width, int height, int leftMargin, int bottomMargin)
        : p_(painter)
    {
        p_.save();
        QPen pen = p_.pen();
        pen.setColor(colour);
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
        if (leftMargin > 0 || bottomMargin > 0)
            p_.setClipRect(QRect(leftMargin, 0, width - leftMargin, height - bottomMargin), Qt::IntersectClip);
    }
    ~TPlotState() { p_.restore(); }

private:
    QPainter& p_;
};

// Where a probe towards the edge of the defined part starts, for the walks along a
// formula and along a curve alike: the defined sample at the gap (drawing first the
// segment before it), half the step towards the gap and the probe's direction; false
// when no sample next to the gap is defined. param gives a sample's abscissa or t.
template <class Sample, class Param, class DrawSegment>
bool StartProbe(const Sample& P, const Sample& C, const Sample& N, Param param, DrawSegment segment, Sample& A,
    Extended& h, int& direction)
{
    if (P.defined && C.defined) {
        segment(P, C);
        A = C;
        h = (param(N) - param(C)) / 2;
        direction = 1;
    } else if (C.defined && N.defined) {
        segment(C, N);
        A = C;
        h = (param(P) - param(C)) / 2;
        direction = -1;
    } else if (P.defined) {
        A = P;
        h = (param(C) - param(P)) / 2;
        direction = 1;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Formula graphs

// A sample of a formula graph: the abscissa as the walk steps it, the value in double.
struct TSample {
    Extended x = 0;
    double y = static_cast<double>(NoValue);
    bool defined = false;
};

class TFunctionWalk {
public:
    TFunctionWalk(const tfunctie& f, TPlotCanvas& canvas, int height, bool logX, Extended step, const TDensity& d,
        Extended jumpThreshold, Extended valueLimit)
        : f_(f), canvas_(canvas), height_(height), logX_(logX), step_(step), expStep_(std::exp(step)),
          probeLimit_(d.probeLimit), jump_(static_cast<double>(jumpThreshold)),
          valueLimit_(static_cast<double>(valueLimit)), asymptote_(MayHaveAsymptote(f)),
          blocks_(CodeRunsInBlocks(f.Compiled, f.WholeNumbers))
    {
    }

    void Run(Extended lo, Extended hi)
    {
        hi_ = hi;
        C_ = Eval(lo);
        N_ = Ahead(lo + step_); // the first step is added also on a logarithmic axis
        rising_ = C_.y < N_.y;
        long samples = 0;
        while (N_.x < hi) {
            if (onAhead_ && next_ < count_) {
                Plain(samples);
                if (!(N_.x < hi))
                    break;
            }
            P_ = C_;
            C_ = N_;
            previous_ = rising_;
            if (onAhead_ && next_ < count_) {
                // The walk is where the values ahead were computed from: the next one
                // lies where stepping from C would take it.
                if (++samples > MaxWalkSamples)
                    break;
                const int k = next_++;
                ++hits_;
                N_.x = aheadX_[k];
                N_.y = aheadY_[k];
                N_.defined = aheadDefined_[k];
            } else {
                Extended next = logX_ ? C_.x * expStep_ : C_.x + step_;
                if (!(next > C_.x) || ++samples > MaxWalkSamples)
                    break; // no progress at this magnitude: the step is below the number's precision
                if (next > hi)
                    next = hi;
                N_ = Ahead(next);
            }
            rising_ = C_.y < N_.y;
            if (P_.defined && C_.defined && N_.defined) {
                if (rising_ == previous_)
                    Segment(P_, C_);
                else
                    RefineTurn();
            } else {
                RefineBreak(P_, C_, N_);
            }
        }
        if (C_.defined && N_.defined)
            Segment(C_, N_);
    }

private:
    // The walk's steps along the values computed ahead while P, C and N are defined and
    // the direction holds, each drawing the segment P-C as the loop in Run would, from
    // the pixels mapped ahead. Stops before the first step that needs more (or at the
    // last value ahead, or the sample limit), with C_ and N_ where the walk then is.
    void Plain(long& samples)
    {
        const int first = next_;
        const int end = static_cast<int>(std::min<long>(count_, first + (MaxWalkSamples - samples)));
        if (first >= end || !C_.defined || !aheadDefined_[first - 1])
            return;
        int k = first;
        while (k < end && aheadDefined_[k] && (aheadY_[k - 1] < aheadY_[k]) == rising_)
            ++k;
        const int steps = k - first;
        if (steps == 0)
            return;
        Segment(C_, N_);
        canvas_.Path(pixel_ + first - 1, pixelOk_ + first - 1, steps - 1);
        samples += steps;
        hits_ += steps;
        next_ = k;
        C_ = TSample{aheadX_[k - 2], aheadY_[k - 2], aheadDefined_[k - 2]};
        N_ = TSample{aheadX_[k - 1], aheadY_[k - 1], aheadDefined_[k - 1]};
    }

    // The value at one abscissa of a refinement.
    TSample Eval(Extended x) const
    {
        TSample s;
        s.x = x;
        s.y = EvaluateFunctionDouble(f_, s.defined, static_cast<double>(x));
        return s;
    }

    // The plain sample at x, from the values computed ahead: the abscissas the walk
    // will step to from x when nothing needs refining, through the batch entry at once.
    // A refinement moves the walk off them; the next sample then starts a new run, a
    // short one at first, longer while the walk keeps to them.
    TSample Ahead(Extended x)
    {
        if (!blocks_)
            return Eval(x);
        onAhead_ = true;
        if (next_ < count_ && aheadX_[next_] == x) {
            ++hits_;
            const int k = next_++;
            return TSample{x, aheadY_[k], aheadDefined_[k]};
        }
        const int size = std::clamp(2 * hits_, 16, AheadSize);
        hits_ = 0;
        count_ = logX_ ? StepProducts(x, expStep_, hi_, size, aheadX_, aheadD_)
                       : StepSums(x, step_, hi_, size, aheadX_, aheadD_);
        EvaluateFunctionBatch(f_, aheadD_, aheadY_, aheadDefined_, count_);
        canvas_.PixelsOf(aheadD_, aheadY_, pixel_, pixelOk_, count_);
        next_ = 1;
        return TSample{x, aheadY_[0], aheadDefined_[0]};
    }

    void Segment(const TSample& a, const TSample& b)
    {
        canvas_.Segment(static_cast<double>(a.x), a.y, static_cast<double>(b.x), b.y);
    }

    // Not all of P, C and N are defined: probe towards the edge of the defined part.
    void RefineBreak(const TSample& P, TSample& C, const TSample& N)
    {
        TSample A;
        Extended h;
        int direction;
        if (!StartProbe(P, C, N, [](const TSample& s) { return s.x; }, [this](const TSample& a, const TSample& b) {
                Segment(a, b);
            }, A, h, direction))
            return;
        Extended probe = A.x;
        double anchorPrevious = A.y;
        int counter = 1;
        bool lastDefined;
        for (;;) {
            probe += h;
            bool defined = false;
            const double v = EvaluateFunctionDouble(f_, defined, static_cast<double>(probe));
            lastDefined = defined;
            if (defined) {
                canvas_.Segment(static_cast<double>(probe), v, static_cast<double>(A.x), A.y);
                anchorPrevious = A.y;
                A = TSample{probe, v, true};
                h = std::fabs(h) / 2 * direction;
            } else {
                h = -(std::fabs(h) / 2 * direction);
            }
            ++counter;
            if (counter > 5 && (counter >= probeLimit_ || (defined && std::fabs(A.y - anchorPrevious) < jump_)))
                break;
        }
        if (std::fabs(A.y) > valueLimit_ && asymptote_)
            canvas_.Asymptote(static_cast<double>(A.x + h), height_);
        if (lastDefined && !C.defined && A.x < N.x) {
            C.x = A.x;
            C.y = A.y; // still marked undefined
        }
    }

    // P, C and N are defined and the direction changes at C: narrow a window of four
    // abscissas around the turn until it is smooth, or runs off to infinity.
    void RefineTurn()
    {
        onAhead_ = false; // the walk goes on from where the turn leaves it
        Extended X0 = P_.x, X1 = C_.x, X2 = (C_.x + N_.x) / 2, X3 = N_.x;
        double Y0 = P_.y, Y1 = C_.y, Y3 = N_.y;
        bool D3 = N_.defined;
        bool D2 = false;
        double Y2 = Value(X2, D2);
        bool D0 = true, D1 = true;
        int counter = 1;
        double V, S;
        for (;;) {
            ++counter;
            if ((Y2 > Y1) == previous_) {
                canvas_.Segment(static_cast<double>(X0), Y0, static_cast<double>(X1), Y1);
                X0 = X1;
                Y0 = Y1;
                D0 = D1;
                X1 = X2;
                Y1 = Y2;
                D1 = D2;
                X2 = (X2 + X3) / 2;
                Y2 = Value(X2, D2);
                if (!D2) {
                    TSample p{X0, Y0, D0}, c{X1, Y1, D1};
                    const TSample n{X2, Y2, false};
                    RefineBreak(p, c, n);
                    C_ = n;
                    N_ = TSample{X3, Y3, D3};
                    rising_ = C_.y < N_.y;
                    return;
                }
            } else {
                X3 = X2;
                Y3 = Y2;
                D3 = D2;
                X2 = X1;
                Y2 = Y1;
                D2 = D1;
                X1 = (X0 + X1) / 2;
                Y1 = Value(X1, D1);
                if (!D1) {
                    const TSample p{X1, Y1, false};
                    TSample c{X2, Y2, D2};
                    const TSample n{X3, Y3, D3};
                    RefineBreak(p, c, n);
                    C_ = TSample{X2, Y2, D2};
                    N_ = n;
                    rising_ = C_.y < N_.y;
                    return;
                }
            }
            V = std::fabs(Y0 - Y1) + std::fabs(Y1 - Y2) + std::fabs(Y2 - Y3);
            S = std::fabs(Y0) + std::fabs(Y3);
            if (!(counter <= 4 || (V >= jump_ && S <= 4 * valueLimit_ && counter < 21)))
                break;
        }
        if (S <= 4 * valueLimit_ || !asymptote_) {
            canvas_.Segment(static_cast<double>(X0), Y0, static_cast<double>(X3), Y3);
            N_ = TSample{X3, Y3, D3};
        } else {
            canvas_.Asymptote(static_cast<double>((X0 + X3) / 2), height_);
            C_ = TSample{X3, Y3, D3};
            N_ = Eval(X3 + (X3 - X2) / 2);
        }
        rising_ = C_.y < N_.y;
    }

    double Value(Extended x, bool& defined) const
    {
        return EvaluateFunctionDouble(f_, defined, static_cast<double>(x));
    }

    static constexpr int AheadSize = 128;

    const tfunctie& f_;
    TPlotCanvas& canvas_;
    int height_;
    bool logX_;
    Extended step_, expStep_;
    int probeLimit_;
    double jump_, valueLimit_;
    bool asymptote_;
    bool blocks_; // whether values computed ahead come cheaper than one at a time
    TSample P_, C_, N_;
    bool rising_ = false, previous_ = false;
    Extended hi_ = 0;
    // The plain samples computed ahead: aheadX_[next_] is the next one the walk may take.
    Extended aheadX_[AheadSize];
    double aheadD_[AheadSize], aheadY_[AheadSize];
    bool aheadDefined_[AheadSize];
    QPoint pixel_[AheadSize];
    bool pixelOk_[AheadSize];
    int count_ = 0, next_ = 0, hits_ = 0;
    bool onAhead_ = false; // N_ is aheadX_[next_ - 1] and nothing has moved the walk since
};

void PlotTablePoints(const tfunctie& f, TPlotCanvas& canvas, Extended lo, Extended hi, Extended xMin, Extended toX,
    Extended yMin, Extended yMax, bool logAxis)
{
    const TCompiledCode& c = f.Compiled;
    const int n = std::max(c.ConstantCount, 0) / 2;
    const auto X = [&c](int i) { return c.Constant(2 * i - 1); };
    const auto Y = [&c](int i) { return c.Constant(2 * i); };
    if (f.PointsShown)
        for (int i = 1; i <= n; ++i)
            if (X(i) != NoValue && Y(i) != NoValue && lo <= X(i) && X(i) <= hi)
                canvas.Dot(static_cast<double>(X(i)), static_cast<double>(Y(i)), 3);
    if (f.PointsOnly || logAxis)
        return;
    for (int i = 2; i <= n; ++i) {
        const Extended x0 = X(i - 1), y0 = Y(i - 1), x1 = X(i), y1 = Y(i);
        if (x0 != NoValue && y0 != NoValue && x1 != NoValue && y1 != NoValue && x0 >= xMin && x1 <= toX
            && yMin <= y0 && y0 <= yMax && yMin <= y1 && y1 <= yMax)
            canvas.Segment(static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
                static_cast<double>(y1));
    }
}

// f at the abscissas next gives (false: no more), through the batch entry a block at a
// time; draw(x, y) for each defined value, in the order of the abscissas.
template <class Next, class Draw>
void EvaluateInBlocks(const tfunctie& f, Next next, Draw draw)
{
    constexpr int Block = 128;
    Extended x[Block], y[Block];
    bool defined[Block];
    for (bool more = true; more;) {
        int n = 0;
        while (n < Block && (more = next(x[n])))
            ++n;
        EvaluateFunctionBatch(f, x, y, defined, n);
        for (int i = 0; i < n; ++i)
            if (defined[i])
                draw(x[i], y[i]);
    }
}

int FloorLog2(int n)
{
    int k = 0;
    while (n > 1) {
        n >>= 1;
        ++k;
    }
    return k;
}

} // namespace

void SetPolylineRecorder(std::vector<QPolygon>* recorder)
{
    PolylineRecorder = recorder;
}

bool MayHaveAsymptote(const tfunctie& f)
{
    for (std::uint8_t op : f.Compiled.Code)
        if (op == Op::Divide || op == Op::Sinh || op == Op::Sec || op == Op::Tan || op == Op::Fraction
            || op == Op::Divide2)
            return true;
    return false;
}

void PlotFunction(const tfunctie& f, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    TColor colour, Extended fromX, Extended toX)
{
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax))
        return;
    const QColor penColour = ColorFromTColor(colour);
    const TPlotState state(canvas, penColour, width, height, leftMargin, bottomMargin);

    const Extended lo = std::max({xMin, f.DomainFrom, fromX});
    const Extended hi = std::min({xMax, f.DomainTo, toX});
    const TDensity& density = DensityOf(f.PointDensity);
    TPlotCanvas plot(canvas, mapping, logX, logY, penColour, f.PlotStyle == 0);

    if (IsTableFunction(f)) {
        PlotTablePoints(f, plot, lo, hi, xMin, toX, yMin, yMax, logX || logY);
        if (f.PointsOnly)
            return;
    }

    // The whole numbers of the view, before any logarithm.
    const Extended k0 = std::trunc(xMin);
    const Extended k1 = std::trunc(xMax) + 1;

    if (logX) {
        if (!(xMin > 0 && xMax > 0))
            return; // no logarithmic view holds these
        xMin = std::log(xMin);
        xMax = std::log(xMax);
    }
    if (logY) {
        if (!(yMin > 0 && yMax > 0))
            return;
        yMin = std::log(yMin);
        yMax = std::log(yMax);
    }
    if (!(height > 0) || !std::isfinite(static_cast<double>(mapping.XScale)) || !(mapping.XScale > 0))
        return;

    Extended smallest = (std::fabs(xMin) + std::fabs(xMax)) * (f.PointDensity == 2 ? 1e-30L : 1e-12L);
    smallest = std::min(smallest, (xMax - xMin) / 200);
    if (smallest == 0)
        smallest = 1e-15L;
    const Extended step = std::max(density.stepPixels / mapping.XScale, smallest);
    const Extended jumpThreshold = density.jumpRows * (yMax - yMin) / height;
    const Extended valueLimit = (std::fabs(yMin) + std::fabs(yMax)) * density.valueFactor + 100;

    if (f.WholeNumbers) {
        const Extended count = k1 - k0;
        const int s = count > 30 ? 2 : count > 20 ? 3 : count > 10 ? 4 : 5;
        canvas.save();
        canvas.setBrush(ColorFromTColor(f.OwnColour == tfunctie::AutomaticColour ? colour : f.OwnColour));
        const Extended stride = count > MaxWholeNumberDots ? std::ceil(count / MaxWholeNumberDots) : 1;
        Extended k = k0;
        bool started = false;
        EvaluateInBlocks(f, [&](Extended& x) {
            if (started) {
                // Beyond 2^64 adding 1 changes nothing; every number there is whole, so
                // the next one is the next whole number that exists.
                const Extended next = k + stride;
                k = next > k ? next : std::nextafter(k, HUGE_VALL);
            }
            started = true;
            x = k;
            return k <= k1;
        }, [&](Extended x, Extended y) { plot.Dot(static_cast<double>(x), static_cast<double>(y), s); });
        plot.Flush();
        canvas.restore();
        return;
    }

    if (!(lo < hi))
        return;
    switch (f.PlotStyle) {
    case 0:
    case 1: {
        TFunctionWalk walk(f, plot, height, logX, step, density, jumpThreshold, valueLimit);
        walk.Run(lo, hi);
        break;
    }
    case 2: {
        long c = 4L << FloorLog2(std::max(width, 1));
        if (f.PointDensity == 0)
            c /= 4;
        else if (f.PointDensity == 2)
            c *= 16;
        // A fixed seed: the same document gives the same picture on every repaint.
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        long i = 0;
        EvaluateInBlocks(f, [&](Extended& x) {
            if (i++ > c)
                return false;
            const Extended r = uniform(random);
            x = r * lo + (1 - r) * hi;
            return true;
        }, [&](Extended x, Extended y) { plot.SinglePoint(static_cast<double>(x), static_cast<double>(y)); });
        break;
    }
    case 3: {
        int levels = FloorLog2(std::max(width, 1));
        if (f.PointDensity == 0)
            levels -= 2;
        else if (f.PointDensity == 2)
            levels += 2;
        // Level k samples the 2^k midpoints lo + (2j + 1) (hi - lo) / 2^(k + 1), so the
        // graph fills in evenly as the levels proceed.
        Extended d = hi - lo;
        for (int level = 1; level <= levels; ++level) {
            d /= 2;
            const long count = 1L << level;
            long j = 0;
            EvaluateInBlocks(f, [&](Extended& x) {
                if (j == count)
                    return false;
                x = lo + d / 2 + j++ * d;
                return true;
            }, [&](Extended x, Extended y) { plot.SinglePoint(static_cast<double>(x), static_cast<double>(y)); });
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------
// Parametric curves

namespace {

struct TCurveSample {
    Extended t = 0;
    Extended x = NoValue, y = NoValue;
    bool defined = false;
};

class TCurveWalk {
public:
    // refineBudget: the samples the refinements may take in all; once they are spent
    // the curve is drawn from the samples of the walk alone.
    TCurveWalk(const tkromme& curve, TPlotCanvas& canvas, Extended step, const TDensity& d, Extended jumpThreshold,
        Extended valueLimit, long refineBudget)
        : x_(*curve.XFormula), y_(*curve.YFormula), canvas_(canvas), step_(step), probeLimit_(d.probeLimit),
          jump_(jumpThreshold), valueLimit_(valueLimit), refineBudget_(refineBudget)
    {
    }

    void Run(Extended tMin, Extended tMax)
    {
        C_ = Eval(tMin);
        N_ = Eval(tMin + step_);
        Directions(C_, N_, xRising_, yRising_);
        while (N_.t < tMax) {
            P_ = C_;
            C_ = N_;
            xPrevious_ = xRising_;
            yPrevious_ = yRising_;
            Extended next = C_.t + step_;
            if (!(next > C_.t))
                break;
            if (next > tMax)
                next = tMax;
            N_ = Eval(next);
            Directions(C_, N_, xRising_, yRising_);
            const bool refine = samples_ < refineBudget_;
            if (P_.defined && C_.defined && N_.defined) {
                if ((xRising_ == xPrevious_ && yRising_ == yPrevious_) || !refine)
                    Segment(P_, C_);
                else
                    RefineTurn();
            } else if (refine) {
                RefineBreak(P_, C_, N_);
            } else if (P_.defined && C_.defined) {
                Segment(P_, C_);
            }
        }
        if (C_.defined && N_.defined)
            Segment(C_, N_);
    }

private:
    // y(t) is evaluated only where x(t) is defined.
    TCurveSample Eval(Extended t)
    {
        ++samples_;
        TCurveSample s;
        s.t = t;
        s.x = EvaluateFunction(x_, s.defined, t);
        if (s.defined)
            s.y = EvaluateFunction(y_, s.defined, t);
        if (!s.defined)
            s.x = s.y = NoValue;
        return s;
    }

    static void Directions(const TCurveSample& a, const TCurveSample& b, bool& xRising, bool& yRising)
    {
        xRising = a.x < b.x;
        yRising = a.y < b.y;
    }

    static Extended Distance(const TCurveSample& a, const TCurveSample& b)
    {
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
    }

    void Segment(const TCurveSample& a, const TCurveSample& b)
    {
        canvas_.Segment(static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
            static_cast<double>(b.y));
    }

    void RefineBreak(const TCurveSample& P, TCurveSample& C, const TCurveSample& N)
    {
        TCurveSample A;
        Extended h;
        int direction;
        if (!StartProbe(P, C, N, [](const TCurveSample& s) { return s.t; },
                [this](const TCurveSample& a, const TCurveSample& b) { Segment(a, b); }, A, h, direction))
            return;
        Extended probe = A.t;
        TCurveSample previous = A;
        int counter = 1;
        bool lastDefined;
        for (;;) {
            probe += h;
            const TCurveSample v = Eval(probe);
            lastDefined = v.defined;
            if (v.defined) {
                Segment(v, A);
                previous = A;
                A = v;
                h = std::fabs(h) / 2 * direction;
            } else {
                h = -(std::fabs(h) / 2 * direction);
            }
            ++counter;
            if (counter > 5 && (counter >= probeLimit_ || (v.defined && Distance(A, previous) < jump_)))
                break;
        }
        if (lastDefined && !C.defined && A.t < N.t) {
            C.t = A.t;
            C.x = A.x;
            C.y = A.y; // still marked undefined
        }
    }

    // The window's last point becomes the walk's next sample only when it lies beyond
    // the walk's current one: on a curve that turns between every two samples it can
    // lie behind it, and a walk that steps back there crawls along without end.
    void RefineTurn()
    {
        const TCurveSample reached = C_, ahead = N_;
        TCurveSample W0 = P_, W1 = C_, W2 = Eval((C_.t + N_.t) / 2), W3 = N_;
        int counter = 1;
        Extended V, S;
        for (;;) {
            ++counter;
            if ((W1.x < W2.x) == xPrevious_ && (W1.y < W2.y) == yPrevious_) {
                Segment(W0, W1);
                W0 = W1;
                W1 = W2;
                W2 = Eval((W2.t + W3.t) / 2);
                if (!W2.defined) {
                    TCurveSample c = W1;
                    RefineBreak(W0, c, W2);
                    C_ = W2;
                    N_ = W3;
                    Directions(C_, N_, xRising_, yRising_);
                    return;
                }
            } else {
                W3 = W2;
                W2 = W1;
                W1 = Eval((W0.t + W1.t) / 2);
                if (!W1.defined) {
                    TCurveSample c = W2;
                    RefineBreak(W1, c, W3);
                    C_ = W2;
                    N_ = W3;
                    Directions(C_, N_, xRising_, yRising_);
                    return;
                }
            }
            V = Distance(W0, W1) + Distance(W1, W2) + Distance(W2, W3);
            S = std::fabs(W0.x) + std::fabs(W0.y) + std::fabs(W3.x) + std::fabs(W3.y);
            if (!(counter <= 4 || (V >= jump_ && S <= 4 * valueLimit_ && counter < 21)))
                break;
        }
        const bool runsOff = S > 4 * valueLimit_;
        const bool jumps = counter >= 21 && V >= jump_;
        const bool forward = W3.t > reached.t;
        if (runsOff || jumps) {
            // No line across: the walk continues behind the stretch.
            if (forward) {
                C_ = W3;
                N_ = Eval(W3.t + (W3.t - W2.t) / 2);
            } else {
                N_ = ahead;
            }
        } else {
            Segment(W0, W3);
            if (forward) {
                N_ = W3;
            } else {
                Segment(W3, reached);
                N_ = ahead;
            }
        }
        Directions(C_, N_, xRising_, yRising_);
    }

    const tfunctie& x_;
    const tfunctie& y_;
    TPlotCanvas& canvas_;
    Extended step_;
    int probeLimit_;
    Extended jump_, valueLimit_;
    long refineBudget_;
    long samples_ = 0;
    TCurveSample P_, C_, N_;
    bool xRising_ = false, yRising_ = false, xPrevious_ = false, yPrevious_ = false;
};

} // namespace

void PlotCurve(const tkromme& curve, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    TColor colour, Extended tMin, Extended tMax)
{
    if (logX) {
        xMin = std::log(xMin);
        xMax = std::log(xMax);
    }
    if (logY) {
        yMin = std::log(yMin);
        yMax = std::log(yMax);
    }
    const Extended span = xMax - xMin;
    if (!(span >= 1e-10L && span <= NoValue)) {
        ShowMessageDialog(QStringLiteral("Kan grafiek niet tekenen"), QString(), mtInformation, {mbOK});
        return;
    }
    if (!curve.XFormula || !curve.YFormula || !(height > 0) || !std::isfinite(yMin) || !std::isfinite(yMax)
        || !std::isfinite(tMin) || !std::isfinite(tMax))
        return;
    const tfunctie& fx = *curve.XFormula;
    if (fx.PlotStyle >= 2)
        return; // random and binary plots do not apply to curves

    const QColor penColour = ColorFromTColor(colour);
    const TPlotState state(canvas, penColour, width, height, leftMargin, bottomMargin);
    TPlotCanvas plot(canvas, mapping, logX, logY, penColour, fx.PlotStyle == 0);

    // The step follows the curve's own t range, so a curve gets about the same number
    // of samples whatever its size on the screen.
    Extended smallest = (std::fabs(curve.TMin) + std::fabs(curve.TMax)) * (fx.PointDensity == 2 ? 1e-30L : 1e-10L);
    smallest = std::max(smallest, 1e-20L);
    const TDensity& density = DensityOf(fx.PointDensity);
    const Extended base = (curve.TMax - curve.TMin) / 100;
    const Extended sum = std::fabs(xMin) + std::fabs(xMax) + std::fabs(yMin) + std::fabs(yMax);
    Extended step = density.stepPixels * base;
    if (!(step > smallest))
        step = smallest;
    // At most a few samples for every pixel of the picture: the walk's steps take one
    // share (a t range far longer than the curve's own takes a coarser step), the
    // refinements the rest; a curve that turns faster than that is drawn from its
    // samples, as dense as it looks.
    const long pixels = static_cast<long>(std::max(width, 1)) * std::max(height, 1);
    const long walkSamples = std::max(CurveSamplesPerPixel * pixels, MinCurveSamples);
    if ((tMax - tMin) / step > walkSamples)
        step = (tMax - tMin) / walkSamples;
    const Extended jumpThreshold = density.jumpRows * (yMax - yMin) / height;
    const Extended valueLimit = (sum + 100) * density.valueFactor;

    TCurveWalk walk(curve, plot, step, density, jumpThreshold, valueLimit, walkSamples);
    walk.Run(tMin, tMax);
}
