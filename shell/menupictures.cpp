/*
 * Turns a picture name into a freshly painted pixmap. Fixed icon names are tried first; otherwise
 * the closing digit picks an animation frame and the text before it picks a drawing from a table.
 * The table also holds the digit each family starts at, so the drawing functions receive a frame
 * from 0 to 5 whichever way the name counts. They paint through a small canvas that maps a -1..1
 * world to pixels, and its calls leave their pen and brush set on the shared painter, so the order
 * of drawing steps matters. The program icon uses the same canvas with a scaled painter.
 */
#include "shell/menupictures.h"

#include <cmath>
#include <functional>

#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
constexpr double kPi = 3.14159265358979323846;
const QColor kAxis(90, 90, 90);
const QColor kCurve(0, 0, 200);
const QColor kAccent(220, 40, 40);
const QColor kFill(120, 190, 255);
const QColor kGreen(0, 140, 60);

// Frames are drawn on a 32 by 32 picture with a world of -1..1 in both directions.
struct TFrameCanvas {
    // Borrowed, not owned: the painter must outlive the canvas. Its state can change even through
    // the const methods below.
    QPainter& p;
    // World 0 is pixel 16 and one unit is 13 pixels, so -1..1 covers pixels 3..29 and leaves a
    // margin for pens and dots. The y term is subtracted because Qt's y axis points down.
    QPointF at(double x, double y) const { return {16 + 13 * x, 16 - 13 * y}; }
    void axes() const
    {
        p.setPen(QPen(kAxis, 1));
        p.drawLine(at(-1.1, 0), at(1.1, 0));
        p.drawLine(at(0, -1.1), at(0, 1.1));
    }
    void curve(const std::function<double(double)>& f, double from, double to, const QColor& colour,
        double width = 2) const
    {
        QPainterPath path;
        const int steps = 40;
        for (int i = 0; i <= steps; ++i) {
            const double x = from + (to - from) * i / steps;
            // Steep functions are cut off at 1.3, which lies just outside the picture (y = 1.3
            // gives pixel -0.9), so the flattened part of a curve stays practically out of sight.
            const double y = std::clamp(f(x), -1.3, 1.3);
            if (i == 0)
                path.moveTo(at(x, y));
            else
                path.lineTo(at(x, y));
        }
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath also fills with the current brush. Without this reset a curve drawn after
        // filled shapes, as in DrawArea, would be filled as well.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // The centre is in world units but the radius r is in pixels. The point is not clamped as in
    // curve(), so callers keep it within the picture themselves.
    void dot(double x, double y, const QColor& colour, double r = 2.2) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at(x, y), r, r);
    }
    void line(double x1, double y1, double x2, double y2, const QColor& colour, double width = 1.5) const
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(x1, y1), at(x2, y2));
    }
};

using TFrameDraw = std::function<void(const TFrameCanvas&, int frame)>;

// Share of the drawing that is finished in a frame: 1/6 at frame 0 and exactly 1 at frame 5, so
// the first frame already shows something.
double Fraction(int frame) { return (frame + 1) / 6.0; }

// The curve grows to the right with the dot at its tip: the end point runs from x = -0.67 in frame
// 0 to x = 1 in frame 5.
void DrawGraphs(const TFrameCanvas& c, int k)
{
    c.axes();
    const double to = -1 + 2 * Fraction(k);
    auto f = [](double x) { return 0.8 * std::sin(2.6 * x); };
    c.curve(f, -1, to, kCurve);
    c.dot(to, f(to), kAccent);
}

// The line turns about the fixed point (0, 0.2). The slope factor goes from -1 through 0 at frame
// 2 to 1.5 at frame 5, where y at x = 1 would be 1.4 and curve() cuts it to 1.3.
void DrawLine(const TFrameCanvas& c, int k)
{
    c.axes();
    const double slope = -1.0 + 0.5 * k;
    c.curve([slope](double x) { return 0.2 + slope * x * 0.8; }, -1, 1, kCurve);
    c.dot(0, 0.2, kAccent);
}

void DrawGrowth(const TFrameCanvas& c, int k)
{
    c.axes();
    auto f = [](double x) { return -0.9 + 0.35 * std::exp(1.6 * (x + 0.4)); };
    c.curve(f, -1, 0.95, kGreen);
    // The dot stops at x = 0.6, where f is about 0.83. Further right the curve soon leaves the
    // picture, and the dot would go with it.
    const double x = -0.9 + 0.3 * k;
    c.dot(x, f(x), kAccent);
}

void DrawTangent(const TFrameCanvas& c, int k)
{
    c.axes();
    auto f = [](double x) { return 0.9 * x * x * x - 0.6 * x; };
    // Derivative of f, written out by hand; a change to f needs the same change here or the line
    // no longer touches the curve.
    auto df = [](double x) { return 2.7 * x * x - 0.6; };
    c.curve(f, -1, 1, kCurve);
    const double x0 = -0.8 + 0.32 * k;
    const double y0 = f(x0), s = df(x0);
    c.line(x0 - 0.5, y0 - 0.5 * s, x0 + 0.5, y0 + 0.5 * s, kAccent);
    c.dot(x0, y0, kAccent);
}

void DrawSearch(const TFrameCanvas& c, int k)
{
    c.curve([](double x) { return 0.5 * std::sin(3 * x) - 0.2; }, -1, 1, kCurve, 1.5);
    // Steps of 60 degrees, so going from frame 5 back to frame 0 is a step like the others and the
    // circling has no jump.
    const double a = 2 * kPi * k / 6;
    const QPointF centre = c.at(0.35 * std::cos(a), 0.25 + 0.3 * std::sin(a));
    c.p.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 5 pixels right and down of the centre, about 7.07 away, which is right at
    // the rim of the lens with radius 7.
    c.p.drawLine(centre + QPointF(5, 5), centre + QPointF(11, 11));
    c.p.setPen(QPen(QColor(60, 60, 60), 2));
    // Half-transparent white, so the curve drawn earlier stays visible through the lens.
    c.p.setBrush(QColor(255, 255, 255, 150));
    c.p.drawEllipse(centre, 7, 7);
}

void DrawParabola(const TFrameCanvas& c, int k)
{
    c.axes();
    const double a = 0.4 + 0.35 * k;
    c.curve([a](double x) { return a * x * x - 0.8; }, -1, 1, kCurve);
    c.dot(0, -0.8, kAccent);
}

void DrawTrig(const TFrameCanvas& c, int k)
{
    c.axes();
    // A phase step of 60 degrees makes six frames one full period, so the wave runs on smoothly
    // from frame 5 to frame 0.
    const double phase = k * kPi / 3;
    c.curve([phase](double x) { return 0.75 * std::sin(kPi * x + phase); }, -1, 1, kCurve);
}

void DrawPlus(const TFrameCanvas& c, int k)
{
    // The size swells and shrinks symmetrically: 0.45, 0.55, 0.65, 0.65, 0.55, 0.45. Together with
    // the 15 degree turns this closes the cycle, since a plus turned by 90 degrees looks the same
    // as at 0.
    const double s = 0.45 + 0.1 * (k < 3 ? k : 5 - k);
    c.p.save();
    c.p.translate(16, 16);
    c.p.rotate(15.0 * k);
    c.p.setPen(QPen(QColor(200, 90, 0), 1));
    c.p.setBrush(QColor(255, 150, 30));
    const double w = 13 * s * 0.45, l = 13 * s * 1.5;
    c.p.drawRoundedRect(QRectF(-l, -w, 2 * l, 2 * w), 2, 2);
    c.p.drawRoundedRect(QRectF(-w, -l, 2 * w, 2 * l), 2, 2);
    c.p.restore();
}

void DrawIncrease(const TFrameCanvas& c, int k)
{
    c.axes();
    const double heights[6] = {0.2, 0.45, 0.7, 0.55, 0.3, -0.25};
    c.p.setPen(QPen(QColor(0, 0, 120), 1));
    c.p.setBrush(kFill);
    // Frame k shows bars 0 to k, so k must stay below 6, the length of heights.
    for (int i = 0; i <= k; ++i) {
        const double x = -0.95 + 0.32 * i;
        // The max and min pair puts the top left corner above the bottom right one for either
        // sign: height 0.7 spans 0.7 to 0, and height -0.25 spans 0 to -0.25, hanging below the
        // axis.
        c.p.drawRect(QRectF(c.at(x, std::max(0.0, heights[i])), c.at(x + 0.25, std::min(0.0, heights[i]))));
    }
}

void DrawChord(const TFrameCanvas& c, int k)
{
    c.axes();
    auto f = [](double x) { return 0.8 * x * x - 0.6; };
    c.curve(f, -1, 1, kCurve);
    // The second point moves towards the first as h shrinks from 1.1 to 0.1. It must not reach 0,
    // because the chord's slope is divided by h.
    const double x0 = -0.3, h = 1.1 - 0.2 * k;
    const double x1 = x0 + h, s = (f(x1) - f(x0)) / h;
    c.line(x0 - 0.6, f(x0) - 0.6 * s, x1 + 0.3, f(x1) + 0.3 * s, kAccent);
    c.dot(x0, f(x0), kAccent);
    c.dot(x1, f(x1), kGreen);
}

void DrawArea(const TFrameCanvas& c, int k)
{
    c.axes();
    auto f = [](double x) { return 0.5 + 0.35 * std::sin(2.5 * x); };
    // The number of strips rises from 2 to 12 while their total width stays 1.8. Each strip takes
    // its height at its midpoint, and f is positive throughout, so the rectangles stand on the
    // axis.
    const int n = 2 + 2 * k;
    c.p.setPen(QPen(QColor(0, 0, 120), 0.5));
    c.p.setBrush(kFill);
    for (int i = 0; i < n; ++i) {
        const double x = -0.9 + 1.8 * i / n, w = 1.8 / n;
        c.p.drawRect(QRectF(c.at(x, f(x + w / 2)), c.at(x + w, 0)));
    }
    // Drawn last so that the strips do not cover the curve.
    c.curve(f, -1, 1, kCurve);
}

void DrawWeb(const TFrameCanvas& c, int k)
{
    auto f = [](double x) { return 0.3 - 0.8 * x + 0.15 * x * x; }; // the web spirals in to its fixed point
    c.axes();
    c.curve([](double x) { return x; }, -1, 1, kAxis, 1);
    c.curve(f, -1, 1, kCurve);
    double x = -0.8;
    c.p.setPen(QPen(kAccent, 1.2));
    // Each pass goes vertically to the curve and then horizontally to the diagonal, where y
    // becomes the next x. The first vertical starts on the axis instead: from x = -0.8 up to
    // 1.036, then across to (1.036, 1.036).
    for (int i = 0; i <= k; ++i) {
        const double y = f(x);
        c.p.drawLine(c.at(x, i == 0 ? 0 : x), c.at(x, y));
        c.p.drawLine(c.at(x, y), c.at(y, y));
        x = y;
    }
}

void DrawDirectionField(const TFrameCanvas& c, int k)
{
    auto slope = [](double x, double y) { return x - y; };
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const double x = 0.42 * i, y = 0.42 * j, s = slope(x, y);
            // Dividing by the length of the direction (1, s) gives every stroke the same half
            // length of 0.14, however steep it is.
            const double d = 0.14 / std::sqrt(1 + s * s);
            c.line(x - d, y - d * s, x + d, y + d * s, QColor(110, 110, 110), 1);
        }
    // The solution through (-1, 0.8) of y' = x - y.
    auto sol = [](double x) { return x - 1 + 2.8 * std::exp(-(x + 1)); };
    c.curve(sol, -1, -1 + 2 * Fraction(k), kAccent);
}

void DrawPhaseSpiral(const TFrameCanvas& c, int k)
{
    c.axes();
    QPainterPath path;
    // From 1 turn in frame 0 to 3.5 turns in frame 5. The 80 segments are spread over the whole
    // spiral, so more turns mean coarser ones, still about 23 per turn at the end.
    const double turns = 0.5 + 0.5 * (k + 1);
    for (int i = 0; i <= 80; ++i) {
        const double t = turns * 2 * kPi * i / 80;
        const double r = 0.95 * std::exp(-0.12 * t);
        const QPointF q = c.at(r * std::cos(t), r * std::sin(t));
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    c.p.setPen(QPen(kCurve, 1.6));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(path);
}

void DrawOscillation(const TFrameCanvas& c, int k)
{
    c.axes();
    // Only the cosine is shifted, so the wave moves to the right under a decay envelope that stays
    // in place.
    const double shift = k * 0.35;
    c.curve([shift](double x) { return 0.9 * std::exp(-0.9 * (x + 1)) * std::cos(6 * (x + 1) - shift); }, -1, 1,
        kCurve);
}

void DrawSequence(const TFrameCanvas& c, int k)
{
    c.axes();
    double u = 0.9;
    // Frame 0 shows four terms and frame 5 shows nine, the newest in the accent colour. The terms
    // alternate around the limit 0.15 / 1.6, about 0.094: 0.9, -0.39, 0.384 and so on.
    for (int n = 0; n <= k + 3 && n < 9; ++n) {
        c.dot(-0.9 + 0.22 * n, u, n == k + 3 ? kAccent : kCurve, 1.8);
        u = -0.6 * u + 0.15;
    }
}

void DrawTaylor(const TFrameCanvas& c, int k)
{
    c.axes();
    const double scale = 3.0;
    c.curve([=](double x) { return 0.8 * std::sin(scale * x); }, -1, 1, kCurve, 1.5);
    // Odd degrees 1, 3, 5 up to 11, as the sine series has only odd powers.
    const int degree = 2 * k + 1;
    c.curve(
        [=](double x) {
            const double t = scale * x;
            double term = t, sum = 0;
            for (int n = 1; n <= degree; n += 2) {
                sum += term;
                // Makes the next odd term from the current one without factorials: after t (n = 1)
                // the factor -t * t / (2 * 3) gives -t^3 / 6.
                term *= -t * t / ((n + 1) * (n + 2));
            }
            return 0.8 * sum;
        },
        -1, 1, kAccent, 1.5);
}

void DrawSurface(const TFrameCanvas& c, int k)
{
    const double a = k * kPi / 9;
    // Turns the ground point by a, 20 degrees per frame, then flattens its depth to 0.35 and adds
    // the height z, which gives an oblique view. The height depends only on the distance to the
    // centre, so the hill keeps its shape while the grid turns.
    auto project = [&](double x, double y) {
        const double z = 0.45 * std::exp(-2 * (x * x + y * y));
        const double xr = x * std::cos(a) - y * std::sin(a), yr = x * std::sin(a) + y * std::cos(a);
        return c.at(xr * 0.85, 0.35 * yr + z - 0.1);
    };
    c.p.setPen(QPen(kCurve, 0.8));
    for (int i = -3; i <= 3; ++i) {
        QPainterPath row, column;
        for (int j = -3; j <= 3; ++j) {
            const QPointF q1 = project(i / 3.0, j / 3.0), q2 = project(j / 3.0, i / 3.0);
            if (j == -3) {
                row.moveTo(q1);
                column.moveTo(q2);
            } else {
                row.lineTo(q1);
                column.lineTo(q2);
            }
        }
        c.p.drawPath(row);
        c.p.drawPath(column);
    }
}

void DrawComplex(const TFrameCanvas& c, int k)
{
    // A square grid bent step by step towards its image under z -> z^2.
    const double t = k / 5.0;
    // Blends each point with its square: t = 0 gives the plain grid and t = 1 the full image. The
    // point (0.9, 0.2) ends at (0.77, 0.36).
    auto map = [t](double x, double y) {
        const double u = x * x - y * y, v = 2 * x * y;
        return std::pair<double, double>{(1 - t) * x + t * u, (1 - t) * y + t * v};
    };
    c.p.setPen(QPen(kCurve, 1));
    c.p.setBrush(Qt::NoBrush);
    for (int i = 0; i <= 4; ++i) {
        QPainterPath horizontal, vertical;
        for (int j = 0; j <= 12; ++j) {
            const double s = 0.2 + 0.7 * j / 12, r = 0.2 + 0.7 * i / 4;
            auto [hx, hy] = map(s, r);
            auto [vx, vy] = map(r, s);
            const QPointF a = c.at(hx * 1.1 - 0.4, hy * 1.1 - 0.4), b = c.at(vx * 1.1 - 0.4, vy * 1.1 - 0.4);
            if (j == 0) {
                horizontal.moveTo(a);
                vertical.moveTo(b);
            } else {
                horizontal.lineTo(a);
                vertical.lineTo(b);
            }
        }
        c.p.setPen(QPen(i == 0 ? kAccent : kCurve, 1));
        c.p.drawPath(horizontal);
        c.p.setPen(QPen(kGreen, 1));
        c.p.drawPath(vertical);
    }
}

void DrawLinearProgramme(const TFrameCanvas& c, int k)
{
    c.axes();
    QPolygonF region;
    region << c.at(0, 0) << c.at(0, 0.8) << c.at(0.5, 0.6) << c.at(0.9, 0.1) << c.at(0.9, 0);
    c.p.setPen(QPen(kCurve, 1));
    c.p.setBrush(kFill);
    c.p.drawPolygon(region);
    // In frame 5 d is 1.15, just past the corner (0.5, 0.6), where x + y has its largest value in
    // the region, 1.1.
    const double d = -0.6 + 0.35 * k; // the objective line x + y = d moving outwards
    c.line(d - 1.2, 1.2, d + 1.2, -1.2, kAccent, 1.5);
}

void DrawFinance(const TFrameCanvas& c, int k)
{
    const int coins = k + 1;
    for (int i = 0; i < coins; ++i) {
        // Coins are placed in pixels, 3.2 apart and 5 high, so they overlap. Drawing from the
        // bottom up lets each new coin lie over the one below it.
        const QRectF r(8, 24 - 3.2 * i, 16, 5);
        c.p.setPen(QPen(QColor(150, 110, 0), 1));
        c.p.setBrush(QColor(240, 200, 40));
        c.p.drawEllipse(r);
    }
    c.p.setPen(QPen(kGreen, 2));
    c.p.drawLine(QPointF(26, 27), QPointF(26, 10 - k));
    c.p.drawLine(QPointF(23, 13 - k), QPointF(26, 10 - k));
    c.p.drawLine(QPointF(29, 13 - k), QPointF(26, 10 - k));
}

struct TFamily {
    int firstFrame; // the names count frames from 0 or from 1
    TFrameDraw draw;
};

const QMap<QString, TFamily>& Families()
{
    // Built at the first call and kept, so the iterators from constFind and constEnd in
    // LoadMenuPicture belong to the same map.
    static const QMap<QString, TFamily> families = {
        {"GRAF", {0, DrawGraphs}}, {"LIJN", {0, DrawLine}}, {"TOENAME", {0, DrawGrowth}},
        {"HEL", {0, DrawTangent}}, {"ZOEK", {0, DrawSearch}}, {"PAR", {0, DrawParabola}},
        {"GONIO", {0, DrawTrig}}, {"PLUS", {1, DrawPlus}}, {"TOE", {0, DrawIncrease}},
        {"HELF", {0, DrawChord}}, {"OPP", {0, DrawArea}}, {"WEB", {1, DrawWeb}},
        {"DV", {0, DrawDirectionField}}, {"SDV", {1, DrawPhaseSpiral}}, {"2EDV", {1, DrawOscillation}},
        {"DA", {1, DrawSequence}}, {"TAYLOR", {1, DrawTaylor}}, {"FU2VAR", {1, DrawSurface}},
        {"COMPLEX", {1, DrawComplex}}, {"LINPROG", {1, DrawLinearProgramme}}, {"FINANC", {1, DrawFinance}},
    };
    return families;
}

QPixmap NewPicture(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents, so it must be cleared before drawing; transparent lets
    // the background show around the picture.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Button icons, drawn on 22 by 22.
QPixmap DrawIcon(const QString& name)
{
    QPixmap pixmap = NewPicture(22);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    if (name == QLatin1String("INFO") || name == QLatin1String("VRAG")) {
        p.setPen(QPen(QColor(0, 60, 170), 1.5));
        p.setBrush(name == QLatin1String("INFO") ? QColor(70, 140, 240) : QColor(60, 170, 90));
        p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, name == QLatin1String("INFO") ? "i" : "?");
    } else if (name == QLatin1String("PROFIEL")) {
        p.setPen(QPen(QColor(120, 60, 0), 1));
        p.setBrush(QColor(250, 170, 60));
        p.drawEllipse(QRectF(7, 2, 8, 8));
        QPainterPath body;
        body.moveTo(3, 21);
        body.cubicTo(3, 12, 19, 12, 19, 21);
        body.closeSubpath();
        p.drawPath(body);
    } else if (name == QLatin1String("STOPPEN")) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right instead
            // of corners.
            const double a = kPi / 8 + i * kPi / 4;
            octagon << QPointF(11 + 10 * std::cos(a), 11 + 10 * std::sin(a));
        }
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawPolygon(octagon);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(15, 15));
        p.drawLine(QPointF(15, 7), QPointF(7, 15));
    } else {
        // A null pixmap means that the name is not an icon; LoadMenuPicture relies on this to go
        // on to the animation frames.
        return QPixmap();
    }
    return pixmap;
}
} // namespace

// Returns a null pixmap for an empty or unknown name, a missing digit or a frame out of range, so
// callers can test isNull(). Names are case sensitive.
QPixmap LoadMenuPicture(const QString& name)
{
    if (name.isEmpty())
        return QPixmap();
    const QPixmap icon = DrawIcon(name);
    if (!icon.isNull())
        return icon;
    const QChar last = name.back();
    if (!last.isDigit())
        return QPixmap();
    // The whole text before the last digit must match, so HEL0 and HELF0 stay apart and the
    // leading 2 in 2EDV1 is part of the key.
    const auto it = Families().constFind(name.left(name.size() - 1));
    if (it == Families().constEnd())
        return QPixmap();
    const int frame = last.digitValue() - it->firstFrame;
    // Keeps frames within 0..5, which DrawIncrease needs for its array. With a first frame of 1,
    // WEB1 becomes 0 and WEB6 becomes 5, while WEB0 gives -1 and is refused.
    if (frame < 0 || frame > 5)
        return QPixmap();
    QPixmap pixmap = NewPicture(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    it->draw(TFrameCanvas{p}, frame);
    return pixmap;
}

QPixmap ProgramIconPicture(int size)
{
    QPixmap pixmap = NewPicture(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below is in 32 by 32 units, pen widths included; at size 64 everything is
    // doubled.
    p.scale(size / 32.0, size / 32.0);
    // The same colours as MenuOrange and MenuLightBlue in menuform.h. Those store blue in the high
    // byte (0x1499F1), while QColor takes red first, hence the reversed order here.
    p.setPen(QPen(QColor(0xF1, 0x99, 0x14), 2));
    p.setBrush(QColor(0xAB, 0xCC, 0xE2));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    TFrameCanvas c{p};
    c.axes();
    c.curve([](double x) { return 0.9 * x * x - 0.7; }, -1, 1, kCurve, 2.2);
    c.curve([](double x) { return 0.7 * std::sin(2.5 * x); }, -1, 1, kAccent, 1.6);
    return pixmap;
}
